/* screen_buffer.prg: SaveScreen() and RestScreen() exchange the images the routines take, two
 * bytes a cell in code page 437, under the screen driver the program is built for, with no
 * set-up in the program: every code from 0 to 255 comes back as it went, a box reads as its
 * code page 437 codes, and a program under another code page keeps the codes by selecting EN
 * around its image work. */

#include "hbgtinfo.ch"

REQUEST HB_CODEPAGE_UTF8EX, HB_CODEPAGE_PL852

STATIC s_lAtInit

/* The program's own INIT procedures already see the compatible buffer on. */
INIT PROCEDURE SeenAtInit()
   s_lAtInit := hb_gtInfo( HB_GTI_COMPATBUFFER )
   RETURN

PROCEDURE Main()

   LOCAL cAll := "", cCodes := "", nCode, cImage, cOld

   Check( "the compatible buffer is on as Main() starts (" + hb_gtVersion() + ")", ;
      hb_gtInfo( HB_GTI_COMPATBUFFER ), .T. )
   Check( "and in an INIT PROCEDURE", s_lAtInit, .T. )
   Check( "SaveScreen() gives two bytes a cell", Len( SaveScreen( 0, 0, 1, 9 ) ), 40 )
   Check( "the program's code page is Harbour's default, code page 437", hb_cdpSelect(), "EN" )

   /* Every code as a character, with an attribute of its own, through the screen and back. */
   FOR nCode := 0 TO 255
      cAll += Chr( nCode ) + Chr( 255 - nCode )
      cCodes += Chr( nCode )
   NEXT
   RestScreen( 0, 0, 3, 63, cAll )
   Check( "RestScreen() then SaveScreen() gives every code and attribute back", ;
      SaveScreen( 0, 0, 3, 63 ), cAll )

   /* A box drawn by Harbour reads as the codes that the routines know. */
   DispBox( 5, 0, 7, 2, 2 )
   Check( "a double box's top row", SaveScreen( 5, 0, 5, 2 ), ;
      Chr( 201 ) + Chr( 7 ) + Chr( 205 ) + Chr( 7 ) + Chr( 187 ) + Chr( 7 ) )
   Check( "ZCALCGRAPH on the cells around a box's side", ZCALCGRAPH( SaveScreen( 5, 1, 7, 3 ) ), "2020" )

   /* A routine's image shown and saved again. */
   cImage := SaveScreen( 10, 0, 10, 3 )
   ZSCRSAY( 0x1E, 0, 0, Chr( 201 ) + Chr( 205 ) + Chr( 181 ) + Chr( 176 ), @cImage )
   RestScreen( 10, 0, 10, 3, cImage )
   Check( "a routine's image, shown and saved again", SaveScreen( 10, 0, 10, 3 ), cImage )

   /* Under UTF-8 a character takes more than a byte: SaveScreen() gives "?" beyond ASCII. */
   cOld := hb_cdpSelect( "UTF8EX" )
   Check( "under UTF8EX a box character saves as ?", Left( SaveScreen( 5, 0, 5, 0 ), 1 ), "?" )
   hb_cdpSelect( "EN" )
   Check( "under UTF8EX with EN selected around the image work", SaveScreen( 5, 0, 5, 0 ), Chr( 201 ) + Chr( 7 ) )
   hb_cdpSelect( "PL852" )
   RestScreen( 11, 0, 11, 3, cImage )
   Check( "under PL852 the image comes back in PL852", SaveScreen( 11, 0, 11, 3 ), cImage )
   hb_cdpSelect( "EN" )
   Check( "under PL852, 181 shows as that code page's letter, not as ╡", ;
      SaveScreen( 11, 2, 11, 2 ) == Chr( 181 ) + Chr( 0x1E ), .F. )
   hb_cdpSelect( cOld )

   /* The driver's own format stays one call away. */
   hb_gtInfo( HB_GTI_COMPATBUFFER, .F. )
   Check( "with the compatible buffer off, four bytes a cell", Len( SaveScreen( 0, 0, 0, 0 ) ), 4 )
   hb_gtInfo( HB_GTI_COMPATBUFFER, .T. )

   ErrorLevel( Min( Failures(), 1 ) )

   RETURN
