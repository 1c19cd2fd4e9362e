/* loaded.prg: for a program linked against Harbour's shared runtime without the morv library,
 * which loads it with hb_libLoad() before Main() runs, from the path or name given as the first
 * argument. The routines the program calls are DYNAMIC functions where they are called, found by
 * name once the library is loaded. */

STATIC s_hLibrary

INIT PROCEDURE LoadMorv()

   s_hLibrary := hb_libLoad( hb_ArgV( 1 ) )
   IF ! hb_IsPointer( s_hLibrary ) .OR. Empty( s_hLibrary )
      OutStd( "FAIL  hb_libLoad( " + hb_ArgV( 1 ) + " ) loaded nothing" + hb_eol() )
      ErrorLevel( 1 )
      QUIT
   ENDIF

   RETURN
