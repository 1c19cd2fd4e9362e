/* references.prg: strings passed with @ are written in place, whatever holds them (locals,
 * statics, PRIVATE and PUBLIC memvars, array elements, memo values, a reference passed on),
 * keep their length, and never change another value that shared their string: a copy made
 * with :=, a string literal, Harbour's one-character strings. A string passed without @ is
 * never written. */

STATIC s_cImage := "a b c d "

MEMVAR cPrivate, cPublic

PROCEDURE Main()

   LOCAL cImage, cShared, aImages, cChar, cBig, cBigShared, cText, nLength
   PRIVATE cPrivate := "a b c d "
   PUBLIC cPublic := "a b c d "

   /* BT sets every attribute byte: the bytes at odd offsets. */
   cImage := "a b c d "
   cShared := cImage
   BT( @cImage, Asc( "X" ), 8 )
   Check( "a local changes in place", cImage, "aXbXcXdX" )
   Check( "a copy made with := before the call does not change", cShared, "a b c d " )

   cImage := Literal()
   BT( @cImage, Asc( "X" ), 8 )
   Check( "a local holding a string literal changes", cImage, "aXbXcXdX" )
   Check( "the literal itself does not change", Literal(), "a b c d " )

   BT( @s_cImage, Asc( "X" ), 8 )
   Check( "a static changes", s_cImage, "aXbXcXdX" )
   BT( @cPrivate, Asc( "X" ), 8 )
   Check( "a PRIVATE memvar changes", cPrivate, "aXbXcXdX" )
   BT( @cPublic, Asc( "X" ), 8 )
   Check( "a PUBLIC memvar changes", cPublic, "aXbXcXdX" )

   aImages := { "a b c d ", "a b " }
   BT( @aImages[ 2 ], Asc( "X" ), 8 )
   Check( "an array element changes, and only it", aImages, { "a b c d ", "aXbX" } )

   cImage := "a b c d "
   PassedOn( @cImage )
   Check( "a reference passed on to another function", cImage, "aXbXcXdX" )


   /* A one-character string is shared by every value of that character. */
   cChar := Chr( 120 )
   ZSCRCHR( @cChar, Asc( "A" ), 0, 0 )
   Check( "a one-character string changes", cChar, "A" )
   Check( "the other one-character strings do not", { Chr( 120 ), "x", Left( "xy", 1 ) }, { "x", "x", "x" } )

   /* The length never changes, even where a routine's steps would go on past the end. */
   cImage := "a b "
   BT( @cImage, Asc( "X" ), 100 )
   Check( "a write stops at the string's end", { cImage, Len( cImage ) }, { "aXbX", 4 } )
   cText := "AB^CDE"
   ZSTRRCHAR( @cText, Asc( "^" ), 1 )
   Check( "removal refills the end, keeping the length", cText, "ABDE  " )

   /* NULs inside are bytes like any other. */
   cImage := "a" + Chr( 0 ) + "b" + Chr( 0 ) + "c" + Chr( 0 )
   BT( @cImage, Asc( "X" ), 6 )
   Check( "a string with NULs inside is written past them", cImage, "aXbXcX" )
   cImage := "ab" + Chr( 0 ) + "d"
   ZSCRTEXT( @cImage, "x" + Chr( 0 ), 2 )
   Check( "NULs written into a string stay in it", cImage, "xb" + Chr( 0 ) + "d" )

   /* A 1 MB image, shared before the call. */
   nLength := 2 ^ 20
   cBig := Replicate( "a" + Chr( 7 ), nLength / 2 )
   cBigShared := cBig
   SSWITCH( @cBig, 7, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 )
   Check( "a 1 MB image has every attribute replaced", cBig == Replicate( "a" + Chr( 30 ), nLength / 2 ), .T. )
   Check( "a 1 MB image keeps its length", Len( cBig ), nLength )
   Check( "its copy made before the call does not change", cBigShared == Replicate( "a" + Chr( 7 ), nLength / 2 ), .T. )
   cBig := Replicate( "x^", nLength / 2 )
   ZSTRRCHAR( @cBig, Asc( "^" ), 0 )
   Check( "removal over 1 MB", cBig == Replicate( "x", nLength / 2 ) + Space( nLength / 2 ), .T. )

   /* A forgotten @: the routine writes into a private copy, which the caller never sees. */
   cImage := "a b c d "
   cShared := cImage
   BT( cImage, Asc( "X" ), 8 )
   Check( "a by-value string does not change", { cImage, cShared }, { "a b c d ", "a b c d " } )
   BT( "a b c d ", Asc( "X" ), 8 )
   Check( "a literal passed by value does not change", Literal(), "a b c d " )
   cText := "PA1234Y"
   ZCOLSTRING( cText )
   Check( "a colour code passed by value is not rewritten", cText, "PA1234Y" )
   OpenMemo( "a b c d " )
   BT( FIELD->NOTE, Asc( "X" ), 8 )
   Check( "a memo passed to a routine that writes does not change", FIELD->NOTE == "a b c d ", .T. )
   CloseMemo()
   cChar := "x"
   ZSCRCHR( cChar, Asc( "A" ), 0, 0 )
   Check( "a one-character string by value does not change", { cChar, Chr( 120 ) }, { "x", "x" } )

   /* The same variable twice: the by-value text is read as it was, the @ image is written. */
   cImage := "ab  "
   CA( cImage, @cImage, 7, 14 )
   Check( "one variable by value and by @ in one call", cImage, "a" + Chr( 7 ) + "b" + Chr( 7 ) )
   cImage := Space( 12 )
   BS( 0, 1, 0, 1, @cImage, "--", @cImage, "123456" )
   /* The bytes that the embedded runtime leaves for the same call. */
   Check( "one variable as both written arguments of BS", cImage, "1 3 6 5" + Space( 5 ) )

   RETURN

STATIC FUNCTION Literal()
   RETURN "a b c d "

STATIC PROCEDURE PassedOn( cImage )

   BT( @cImage, Asc( "X" ), 8 )

   RETURN
