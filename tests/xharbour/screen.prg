/* screen.prg: the README's screen example under xHarbour's default screen driver (TRM), at a
 * terminal: a frame drawn into a saved image, a single line up to its side, and the junction
 * that the routines find for them. What it checks of the images is written on row 12; it waits
 * for a key on the last row (screen_at_a_terminal.py reads the screen). */

PROCEDURE Main()

   LOCAL cImage, cCells, nCellBytes

   CLS
   nCellBytes := Len( SaveScreen( 0, 0, 0, 0 ) )
   cImage := SaveScreen( 2, 10, 8, 40 )
   ZSCRFRAME( 7, 31, @cImage )
   RestScreen( 2, 10, 8, 40, cImage )
   @ 5, 2 SAY Replicate( Chr( 196 ), 8 )
   cCells := SaveScreen( 4, 9, 6, 11 )
   cImage := SaveScreen( 5, 10, 5, 10 )
   ZSCRSAY( 0x3E, 0, 0, Chr( QURGG( Val( ZCALCGRAPH( cCells ) ) ) ), @cImage )
   RestScreen( 5, 10, 5, 10, cImage )
   @ 12, 0 SAY "bytes a cell: " + LTrim( Str( nCellBytes ) ) + ;
      ", junction: " + LTrim( Str( Asc( cImage ) ) )
   @ 24, 0 SAY "press a key"
   Inkey( 0 )

   RETURN
