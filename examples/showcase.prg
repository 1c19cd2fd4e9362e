/* showcase.prg: a screen of the designer's kind, painted by the library from xBase code and
 * shown with RestScreen(). It waits for a key on a terminal and ends by itself when its input
 * is not one; `showcase --save FILE` writes the screen image's bytes instead of showing it.
 *
 *    hbmk2 showcase.prg <prefix>/lib/harbour/morv/morv.hbc && ./showcase
 *
 * The routines write every cell; the program only makes the blank images they start from
 * (Space(), Replicate()) and moves blocks between images with Save() and Restore(), which do
 * to an image in a variable what SaveScreen() and RestScreen() do to the screen. The morv
 * program's `morv demo` makes the same image with the same calls: change both together. */

#include "fileio.ch"

REQUEST HB_CODEPAGE_UTF8

#define ROW_BYTES  160

PROCEDURE Main( cOption, cFile )

   LOCAL cImage := Showcase()

   IF cOption == "--save"
      IF ! hb_MemoWrit( cFile, cImage )
         OutErr( "showcase: cannot write " + cFile + hb_eol() )
         ErrorLevel( 1 )
      ENDIF
      RETURN
   ENDIF

   /* The image holds code page 437, Harbour's default code page (EN), and RestScreen() shows
    * it as it is: the library has the screen's compatible buffer on, and the terminal driver
    * writes each character to a UTF-8 terminal as UTF-8. */
   SetCursor( 0 )
   RestScreen( 0, 0, 24, 79, cImage )
   IF AtATerminal()
      Inkey( 0 )
   ENDIF
   SetPos( 24, 79 )
   OutStd( hb_eol() )

   RETURN

/* Whether the input is a terminal, where the showcase waits for a key: a device that cannot be
 * positioned. The null device is a device too (on Windows hb_FIsDevice() is true for NUL), and
 * a seek on it succeeds, so that `showcase < NUL` (or `< /dev/null`) ends by itself. */
STATIC FUNCTION AtATerminal()

   LOCAL hInput := hb_GetStdIn()

   IF ! hb_FIsDevice( hInput )
      RETURN .F.
   ENDIF
   FSeek( hInput, 0, FS_RELATIVE )

   RETURN FError() != 0

STATIC FUNCTION Showcase()

   LOCAL nStandard, nReverse, nBorder, nTrim, nDesktop, nQurText
   LOCAL cScreen, cLayer, cChart, cStrip, cBlock, cRow, cSide, cBottom, cFramed, cFramedRow

   /* The colours: a colour screen, and the colour code decoded into every colour string and
    * attribute. Every colour below is one of these attributes. */
   ZISCOLOR( .T. )
   ZCOLSTRING( Text( "107?34Y" ) )
   nStandard := ZADEFAULT()  /* N/W: black on grey */
   nReverse := ZAREVERSE()   /* W+/BG */
   nBorder := ZAWBORDER()    /* B/W */
   nTrim := ZASCRTRIM()      /* B/BG */
   nDesktop := ZASCRBACK()   /* BG/B */
   nQurText := ZAQURTEXT()   /* R/W */

   /* The desktop: a shade in every cell, every attribute the desktop's. */
   cScreen := Replicate( Chr( 0xB0 ) + Chr( 0 ), 2000 )
   BT( @cScreen, nDesktop, 4000 )

   /* The menu bar, row 0: text characters in the standard colour, graphics in the other. */
   CA( Text( " ≡  File  Edit  Screen  Box  Line  Colour  Graphics  Generate   │  morv designer" ), ;
      @cScreen, nStandard, nQurText )

   /* The windows: double frames over the desktop in the window-border colour (the first
    * attribute of the layer), their insides from the layer, blank in the standard colour. */
   cLayer := Replicate( " " + Chr( 0 ), 2000 )
   BT( @cLayer, nStandard, 4000 )
   BT( @cLayer, nBorder, 1 )
   BL( @cScreen, 160, cLayer, 2, 1, 11, 50, cScreen )
   BL( @cScreen, 160, cLayer, 2, 52, 11, 78, cScreen )
   BL( @cScreen, 160, cLayer, 13, 1, 15, 77, cScreen )
   BL( @cScreen, 160, cLayer, 17, 1, 23, 47, cScreen )
   ZSCRSAY( nBorder, 2, 3, Text( " ZCCOMBOS: the colour chart " ), @cScreen )
   ZSCRSAY( nBorder, 2, 54, Text( " ZCOLSTRING 107?34Y " ), @cScreen )
   ZSCRSAY( nBorder, 13, 3, Text( " SETGLIST: the graphics strip around ═ " ), @cScreen )
   ZSCRSAY( nBorder, 17, 3, Text( " BS: the four line styles " ), @cScreen )

   /* The colour code's sets, each in its own colours. */
   ZSCRSAY( nStandard, 3, 53, "Standard " + ZCDEFAULT(), @cScreen )
   ZSCRSAY( nReverse, 4, 53, "Reverse  " + ZCREVERSE(), @cScreen )
   ZSCRSAY( nReverse, 5, 53, "Flashing " + ZCFLASHING(), @cScreen )
   ZSCRSAY( nBorder, 6, 53, "Window   " + ZCWINDOWSB(), @cScreen )
   ZSCRSAY( nTrim, 7, 53, "Trim     " + ZCSCRTRIM(), @cScreen )
   ZSCRSAY( nQurText, 8, 53, "QurText  " + ZCQURTEXT(), @cScreen )
   ZSCRSAY( nDesktop, 9, 53, "Desktop  attribute " + hb_ntos( nDesktop ) + "   ", @cScreen )

   /* The colour chart: every foreground on every background 0 to 7. */
   cChart := Replicate( " " + Chr( nStandard ), 384 )
   ZCCOMBOS( @cChart )
   Restore( @cScreen, 3, 2, 10, 49, cChart )

   /* The graphics strip: the codes around ═ (205), the current one highlighted. */
   cStrip := Replicate( " " + Chr( nStandard ), 75 )
   SETGLIST( @cStrip, 205, nReverse )
   Restore( @cScreen, 14, 2, 14, 76, cStrip )

   /* Boxes in the four line styles: each composed in a block of its own, then restored. */
   cBlock := Replicate( " " + Chr( nBorder ), 50 )
   cRow := Replicate( Chr( 0xB3 ) + Chr( nBorder ), 10 )
   BS( 18, 22, 3, 12, @cBlock, Replicate( Chr( 0xC4 ) + Chr( nBorder ), 8 ), @cRow, Text( "┌─┐│┘└" ) )
   Restore( @cScreen, 18, 3, 22, 12, cBlock )
   cBlock := Replicate( " " + Chr( nBorder ), 50 )
   cRow := Replicate( Chr( 0xBA ) + Chr( nBorder ), 10 )
   BS( 18, 22, 14, 23, @cBlock, Replicate( Chr( 0xCD ) + Chr( nBorder ), 8 ), @cRow, Text( "╔═╗║╝╚" ) )
   Restore( @cScreen, 18, 14, 22, 23, cBlock )
   cBlock := Replicate( " " + Chr( nBorder ), 50 )
   cRow := Replicate( Chr( 0xB3 ) + Chr( nBorder ), 10 )
   BS( 18, 22, 25, 34, @cBlock, Replicate( Chr( 0xCD ) + Chr( nBorder ), 8 ), @cRow, Text( "╒═╕│╛╘" ) )
   Restore( @cScreen, 18, 25, 22, 34, cBlock )
   cBlock := Replicate( " " + Chr( nBorder ), 50 )
   cRow := Replicate( Chr( 0xBA ) + Chr( nBorder ), 10 )
   BS( 18, 22, 36, 45, @cBlock, Replicate( Chr( 0xC4 ) + Chr( nBorder ), 8 ), @cRow, Text( "╓─╖║╜╙" ) )
   Restore( @cScreen, 18, 36, 22, 45, cBlock )
   ZSCRSAY( nQurText, 20, 5, Text( "single" ), @cScreen )
   ZSCRSAY( nQurText, 20, 16, Text( "double" ), @cScreen )
   ZSCRSAY( nQurText, 20, 28, Text( "═ + │" ), @cScreen )
   ZSCRSAY( nQurText, 20, 39, Text( "─ + ║" ), @cScreen )

   /* The junctions window: a block framed by ZSCRFRAME, in its fixed yellow on cyan. */
   cBlock := Replicate( " " + Chr( 0 ), 210 )
   BT( @cBlock, nTrim, 420 )
   ZSCRFRAME( 7, 30, @cBlock )
   Restore( @cScreen, 17, 49, 23, 78, cBlock )
   ZSCRSAY( 62, 17, 51, Text( " ZSCRFRAME " ), @cScreen )

   /* A box, a double line that meets its side and a single one that meets its bottom edge. */
   ZSCRSAY( nTrim, 18, 53, Text( "┌──────┐" ), @cScreen )
   ZSCRSAY( nTrim, 19, 50, Text( "═══│      │" ), @cScreen )
   ZSCRSAY( nTrim, 20, 53, Text( "└──────┘" ), @cScreen )
   ZSCRSAY( nTrim, 21, 56, Text( "│" ), @cScreen )
   ZSCRSAY( nTrim, 22, 56, Text( "│" ), @cScreen )
   /* Where each line meets the box: the arm code of the cell's neighbours, then its character. */
   cSide := ZCALCGRAPH( Save( cScreen, 18, 52, 20, 54 ) )
   ZSCRSAY( nTrim, 19, 53, Chr( hb_bitAnd( QURGG( Val( cSide ) ), 0xFF ) ), @cScreen )
   cBottom := ZCALCGRAPH( Save( cScreen, 19, 55, 21, 57 ) )
   ZSCRSAY( nTrim, 20, 56, Chr( hb_bitAnd( QURGG( Val( cBottom ) ), 0xFF ) ), @cScreen )

   /* A double box, and BU's single-line copy of it. */
   cFramed := Replicate( " " + Chr( nTrim ), 18 )
   cFramedRow := Replicate( Chr( 0xBA ) + Chr( nTrim ), 6 )
   BS( 18, 20, 62, 67, @cFramed, Replicate( Chr( 0xCD ) + Chr( nTrim ), 4 ), @cFramedRow, Text( "╔═╗║╝╚" ) )
   Restore( @cScreen, 18, 62, 20, 67, cFramed )
   BU( @cFramed, 36 )
   Restore( @cScreen, 18, 71, 20, 76, cFramed )
   ZSCRSAY( nTrim, 19, 69, Chr( 0x1A ) /* → */, @cScreen )
   ZSCRSAY( nTrim, 21, 68, Text( "BU" ), @cScreen )
   ZSCRSAY( nTrim, 22, 58, Text( "ZCALCGRAPH, QURGG" ), @cScreen )

   /* The status line. */
   ZSCRSAY( nTrim, 24, 0, ;
      Text( " F1 Help  F2 Box  F3 Line  F4 Colour  F5 Graphics  F10 Menu          Esc Quit   " ), @cScreen )

   RETURN cScreen

/* A text written as it looks, in code page 437 as the screen holds it. */
STATIC FUNCTION Text( cUtf8 )
   RETURN hb_Translate( cUtf8, "UTF8", "EN" )

/* SaveScreen( nTop, nLeft, nBottom, nRight ) on a full-screen image held in a variable. */
STATIC FUNCTION Save( cScreen, nTop, nLeft, nBottom, nRight )

   LOCAL cBlock := "", nRow

   FOR nRow := nTop TO nBottom
      cBlock += SubStr( cScreen, nRow * ROW_BYTES + 2 * nLeft + 1, 2 * ( nRight - nLeft + 1 ) )
   NEXT

   RETURN cBlock

/* RestScreen( nTop, nLeft, nBottom, nRight, cBlock ) on a full-screen image held in a variable. */
STATIC PROCEDURE Restore( cScreen, nTop, nLeft, nBottom, nRight, cBlock )

   LOCAL nWidth := 2 * ( nRight - nLeft + 1 ), nRow

   FOR nRow := nTop TO nBottom
      cScreen := Stuff( cScreen, nRow * ROW_BYTES + 2 * nLeft + 1, nWidth, ;
         SubStr( cBlock, ( nRow - nTop ) * nWidth + 1, nWidth ) )
   NEXT

   RETURN
