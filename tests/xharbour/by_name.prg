/* by_name.prg: a program that names no routine in its code gets every one linked and known by
 * name through what the library's folder gives it: morv.ch (REQUEST), or morv.hbx with
 * __HBEXTERN__MORV__REQUEST defined (HBX). After morv.hbx, DYNAMIC is a declaration again: were
 * its rule left in place, the DYNAMIC line below would request a function that nothing defines,
 * and the program would not link. */

#ifdef HBX
   #define __HBEXTERN__MORV__REQUEST
   #include "morv.hbx"
#else
   #include "morv.ch"
#endif
#include "routines.ch"

DYNAMIC MorvNoSuchFunction

PROCEDURE Main()

   LOCAL cName, nFailed := 0, cCode := "PA1234Y"

   FOR EACH cName IN MORV_ROUTINE_NAMES
      IF ! Type( cName + "()" ) == "UI"
         OutStd( "FAIL  " + cName + " is not linked" + hb_OSNewLine() )
         nFailed++
      ENDIF
   NEXT
   IF Type( "MorvNoSuchFunction()" ) == "UI"
      OutStd( "FAIL  a DYNAMIC function after morv.hbx was linked" + hb_OSNewLine() )
      nFailed++
   ENDIF
   &( "ZISCOLOR" )( .T. )
   &( "ZCOLSTRING" )( @cCode )
   IF ! cCode == "P11334Y"
      OutStd( "FAIL  ZCOLSTRING called by name gave " + cCode + hb_OSNewLine() )
      nFailed++
   ENDIF
   IF nFailed == 0
      OutStd( "ok    every routine (" + LTrim( Str( Len( MORV_ROUTINE_NAMES ) ) ) + ;
         ") is linked and called by name" + hb_OSNewLine() )
   ENDIF
   ErrorLevel( Min( nFailed, 1 ) )

   RETURN
