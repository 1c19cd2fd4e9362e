/* subsystems.prg: each subsystem's main path from xBase code, with the documented examples:
 * colour codes and accessors, boxes, cell rewrites, junctions, colours in images, the strip and
 * the chart, in-place removal, the workstation services; and every routine callable by name. */

#include "routines.ch"

PROCEDURE Main()

   LOCAL cCode, cImage, cRow, cChart, cStrip, cText, aCase, cName

   /* Colour codes and settings, from the load state. */
   Check( "at load the colour code is 4>3>10Y", ZCOLSTRING(), "4>3>10Y" )
   Check( "at load the colour flag is off", ZISCOLOR(), .F. )
   Check( "the colour flag set returns the old one", ZISCOLOR( .T. ), .F. )
   cCode := "PA1234Y"
   Check( "decoding returns the previous code", ZCOLSTRING( @cCode ), "4>3>10Y" )
   Check( "a PA code is rewritten in place", cCode, "P11334Y" )
   Check( "and stored", ZCOLSTRING(), "P11334Y" )
   Check( "standard colours", ZCDEFAULT(), "B  /B  ,BG /BG " )
   Check( "reverse colours", ZCREVERSE(), "BG /BG ,B  /B  " )
   Check( "window colours", ZCWINDOWSB(), "W+ /B  ,   /   " )
   Check( "screen trim colours", ZCSCRTRIM(), "W+ /BG ,   /   " )
   Check( "attributes", { ZADEFAULT(), ZAREVERSE(), ZAWBORDER(), ZASCRTRIM(), ZASCRBACK(), ZAQURTEXT() }, ;
      { 17, 51, 31, 63, 243, 20 } )
   Check( "the explode flag follows the seventh character", ZEXPLODE(), .T. )
   Check( "an accessor returns the old value and stores the new", { ZCURPROC( "MAIN" ), ZCURPROC() }, ;
      { Space( 8 ), "MAIN" } )
   Check( "ZAPPNAME returns the new value", ZAPPNAME( "Designer" ), "Designer" )
   Check( "a logical accessor", { ZFADE( .T. ), ZFADE() }, { .F., .T. } )
   Check( "a numeric accessor", { ZMENUBORD( 3 ), ZMENUBORD() }, { 0, 3 } )

   /* Boxes: BS composes a block from corners, an edge and a row template. */
   cImage := Space( 18 )
   cRow := Chr( 0xB3 ) + Chr( 7 ) + "x" + Chr( 7 ) + "y" + Chr( 7 )
   BS( 0, 2, 0, 2, @cImage, Chr( 0xC4 ) + Chr( 7 ), @cRow, ;
      Chr( 0xDA ) + Chr( 0xC4 ) + Chr( 0xBF ) + Chr( 0xB3 ) + Chr( 0xD9 ) + Chr( 0xC0 ) )
   Check( "BS fills the row template", cRow, Chr( 0xB3 ) + Chr( 7 ) + " " + Chr( 7 ) + Chr( 0xB3 ) + Chr( 7 ) )
   Check( "BS composes a 3 x 3 box", cImage, ;
      Chr( 0xDA ) + " " + Chr( 0xC4 ) + Chr( 7 ) + Chr( 0xBF ) + " " + cRow + ;
      Chr( 0xC0 ) + " " + Chr( 0xC4 ) + Chr( 7 ) + Chr( 0xD9 ) + " " )
   cImage := Replicate( "." + Chr( 7 ), 4 )
   ZSCRFRAME( 2, 2, @cImage )
   Check( "ZSCRFRAME frames an image in double lines", cImage, ;
      Chr( 0xC9 ) + Chr( 0x3E ) + Chr( 0xBB ) + Chr( 0x3E ) + Chr( 0xC8 ) + Chr( 0x3E ) + Chr( 0xBC ) + Chr( 0x3E ) )

   /* Cell rewrites. */
   cImage := "a" + Chr( 7 ) + "b" + Chr( 7 )
   BT( @cImage, 0x1E, 4 )
   Check( "BT sets the attributes", cImage, "a" + Chr( 0x1E ) + "b" + Chr( 0x1E ) )
   SSWITCH( @cImage, 0x1E, 0x70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 )
   Check( "SSWITCH substitutes attributes", cImage, "a" + Chr( 0x70 ) + "b" + Chr( 0x70 ) )
   cImage := Chr( 0xC9 ) + Chr( 7 ) + Chr( 0xCD ) + Chr( 7 ) + Chr( 0xCE ) + Chr( 7 )
   BU( @cImage, 6 )
   Check( "BU turns double lines single", cImage, Chr( 0xDA ) + Chr( 7 ) + Chr( 0xC4 ) + Chr( 7 ) + Chr( 0xC5 ) + Chr( 7 ) )
   cImage := Replicate( " " + Chr( 7 ), 3 )
   ZSCRTEXT( @cImage, "abc", 3 )
   Check( "ZSCRTEXT writes the characters", cImage, "a" + Chr( 7 ) + "b" + Chr( 7 ) + "c" + Chr( 7 ) )

   /* Junctions: the arms around a cell, and the character that joins them. */
   FOR EACH aCase IN { ;
         { Chr( 0xB3 ), Chr( 0xCD ), Chr( 0xB3 ), Chr( 0xCD ), "1212", -40 }, ;
         { " ", Chr( 0xCD ), Chr( 0xB3 ), Chr( 0xCD ), "0212", -47 }, ;
         { " ", Chr( 0xC4 ), Chr( 0xB3 ), " ", "0110", -38 }, ;
         { Chr( 0xB3 ), " ", Chr( 0xBA ), " ", "1020", 32 } }
      cImage := Space( 18 )
      cImage := Stuff( cImage, 3, 1, aCase[ 1 ] )
      cImage := Stuff( cImage, 11, 1, aCase[ 2 ] )
      cImage := Stuff( cImage, 15, 1, aCase[ 3 ] )
      cImage := Stuff( cImage, 7, 1, aCase[ 4 ] )
      Check( "ZCALCGRAPH gives " + aCase[ 5 ], ZCALCGRAPH( cImage ), aCase[ 5 ] )
      Check( "QURGG of " + aCase[ 5 ], QURGG( Val( ZCALCGRAPH( cImage ) ) ), aCase[ 6 ] )
   NEXT

   /* Text and graphics colours. */
   cImage := Space( 6 )
   CA( "Hi" + Chr( 0xC4 ), @cImage, 7, 14 )
   Check( "CA colours text and graphics apart", cImage, "H" + Chr( 7 ) + "i" + Chr( 7 ) + Chr( 0xC4 ) + Chr( 14 ) )
   QURSG( @cImage, 0x4F )
   Check( "QURSG recolours the graphics", cImage, "H" + Chr( 7 ) + "i" + Chr( 7 ) + Chr( 0xC4 ) + Chr( 0x4F ) )
   cImage := Replicate( " " + Chr( 7 ), 90 )
   ZSCRSAY( 0x1F, 1, 1, "ok", @cImage )
   Check( "ZSCRSAY writes at row and column", SubStr( cImage, 163, 4 ), "o" + Chr( 0x1F ) + "k" + Chr( 0x1F ) )
   cText := Space( 3 )
   ZEXTRACTS( @cText, "a" + Chr( 7 ) + "b" + Chr( 7 ) + "c" + Chr( 7 ), 3 )
   Check( "ZEXTRACTS reads the characters back", cText, "abc" )
   cText := Space( 160 )
   ZSCRCHR( @cText, Asc( "*" ), 1, 2 )
   Check( "ZSCRCHR puts a character into a map", SubStr( cText, 83, 1 ), "*" )

   /* The graphics strip and the colour chart. */
   cStrip := Space( 152 )
   SETGLIST( @cStrip, 200, 0x70 )
   Check( "SETGLIST puts the current code in slot 18", SubStr( cStrip, 73, 2 ), Chr( 200 ) + Chr( 0x70 ) )
   Check( "and the codes around it", SubStr( cStrip, 1, 1 ) + SubStr( cStrip, 149, 1 ), Chr( 182 ) + Chr( 219 ) )
   cChart := Space( 768 )
   ZCCOMBOS( @cChart )
   Check( "ZCCOMBOS: the first square", Left( cChart, 2 ), Chr( 0xFE ) + Chr( 0 ) )
   Check( "ZCCOMBOS: the last square", SubStr( cChart, 763, 2 ), Chr( 0xFE ) + Chr( 0x7F ) )

   /* In-place removal. */
   FOR EACH aCase IN { ;
         { "ZSTRRCHAR", "AB^CDE", Asc( "^" ), 1, "ABDE  " }, ;
         { "ZSTRRCHAR", "A^^B", Asc( "^" ), 0, "AB  " }, ;
         { "ZSTRRCHAR", "^^A", Asc( "^" ), 1, "A  " }, ;
         { "ZSTRRCHAR", "a" + Chr( 196 ) + "b", 196, 0, "a" + Chr( 196 ) + "b" }, ;
         { "ZSTRRCHAR", "a" + Chr( 196 ) + "b", -60, 0, "ab " }, ;
         { "ZSTRRSTR", "ab<<xy<<cd", Asc( "<" ), Asc( "<" ), "abcd      " }, ;
         { "ZSTRRSTR", "<<<<", Asc( "<" ), Asc( "<" ), "    " }, ;
         { "ZSTRRSTR", "<<<", Asc( "<" ), Asc( "<" ), "<<<" }, ;
         { "ZSTRRSTR", "a<<b", Asc( "<" ), Asc( "<" ), "a<<b" }, ;
         { "ZSTRRSTR", "ab<<xy<<cd", Asc( "<" ), 0, "ab<<xy<<cd" } }
      cText := aCase[ 2 ]
      Do( aCase[ 1 ], @cText, aCase[ 3 ], aCase[ 4 ] )
      Check( aCase[ 1 ] + " on " + hb_ValToExp( aCase[ 2 ] ), cText, aCase[ 5 ] )
   NEXT

   /* Workstation services, on a workstation without a network shell. */
   Check( "STATION: no connection", STATION(), 0 )
   Check( "ZDISPCOMB: VGA colour", ZDISPCOMB(), 8 )
   Check( "_SETSPOOL fails without a network", _SETSPOOL( 1, 0, 5, "BANNER" ), .F. )
   Check( "_SPOOL fails without a network", _SPOOL( 0 ), .F. )

   /* Every routine is known by name, and each answers a call made by name. */
   FOR EACH cName IN MORV_ROUTINE_NAMES
      Check( cName + " is a function", hb_IsFunction( cName ), .T. )
   NEXT
   Check( "a call through a macro", &( "ZCOLSTRING" )(), "P11334Y" )
   Check( "a call through Do()", Do( "QURGG", 1212 ), -40 )
   Check( "a call through a symbol", hb_ExecFromArray( @ZMENUBORD() ), 3 )

   RETURN
