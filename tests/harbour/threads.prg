/* threads.prg: the settings store from four threads of a -mt program at once. Thread n stores
 * fifteen of the letter Chr( 64 + n ) with ZCDEFAULT() and eight with ZCURPROC(), and reads
 * each back, many times over: every value any thread reads is one that some thread stored
 * whole (or the value at load), never a mixture of two. */

#define THREADS  4
#define ROUNDS   20000

PROCEDURE Main()

   LOCAL aThreads := {}, n, nMixtures

   FOR n := 1 TO THREADS
      AAdd( aThreads, hb_threadStart( @Worker(), n ) )
   NEXT
   FOR n := 1 TO THREADS
      nMixtures := -1
      hb_threadJoin( aThreads[ n ], @nMixtures )
      Check( "thread " + hb_ntos( n ) + " read no mixture of two values", nMixtures, 0 )
   NEXT
   Check( "the last colour string stored is whole", Whole( ZCDEFAULT(), 15 ), .T. )

   RETURN

/* The values this thread read that no thread stored whole. */
STATIC FUNCTION Worker( n )

   LOCAL cColours := Replicate( Chr( 64 + n ), 15 ), cName := Replicate( Chr( 64 + n ), 8 )
   LOCAL nRound, nMixtures := 0

   FOR nRound := 1 TO ROUNDS
      IF ! Whole( ZCDEFAULT( cColours ), 15 ) .OR. ! Whole( ZCDEFAULT(), 15 )
         nMixtures++
      ENDIF
      IF ! Whole( ZCURPROC( cName ), 8 ) .OR. ! Whole( ZCURPROC(), 8 )
         nMixtures++
      ENDIF
   NEXT

   RETURN nMixtures

/* One letter of the threads' repeated to the width, or the value at load. */
STATIC FUNCTION Whole( cText, nWidth )

   IF cText == iif( nWidth == 15, "   /   ,   /   ", Space( 8 ) )
      RETURN .T.
   ENDIF

   RETURN Len( cText ) == nWidth .AND. Left( cText, 1 ) $ "ABCD" .AND. ;
      cText == Replicate( Left( cText, 1 ), nWidth )
