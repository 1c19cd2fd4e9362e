/* threads.prg: the routines called from four threads at once in an -mt program, each thread
 * writing strings of its own by reference while the others do: every call sees its own
 * arguments (the adapter's frame of the call under way is the thread's own). */

#define THREADS 4
#define ROUNDS  2000

STATIC s_aFaults[ THREADS ]

PROCEDURE Main()

   LOCAL n

   Check( "the program is multi-threaded", hb_MultiThread(), .T. )
   FOR n := 1 TO THREADS
      s_aFaults[ n ] := -1
      StartThread( @Worker(), n )
   NEXT
   WaitForThreads()
   FOR n := 1 TO THREADS
      Check( "thread " + LTrim( Str( n ) ) + ": every call saw its own arguments", s_aFaults[ n ], 0 )
   NEXT

   RETURN

PROCEDURE Worker( nThread )

   LOCAL nRound, cImage, cText, nFaults := 0, cAttribute := Chr( 16 + nThread )

   FOR nRound := 1 TO ROUNDS
      cImage := Replicate( "ab", 40 )
      BT( @cImage, 16 + nThread, 80 )
      IF ! cImage == Replicate( "a" + cAttribute, 40 )
         nFaults++
      ENDIF
      cText := Replicate( "x^" + Chr( 64 + nThread ), 20 )
      ZSTRRCHAR( @cText, Asc( "^" ), 1 )
      IF ! cText == Replicate( "x", 20 ) + Space( 40 )
         nFaults++
      ENDIF
   NEXT
   s_aFaults[ nThread ] := nFaults

   RETURN
