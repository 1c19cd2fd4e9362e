/* A program of a user's own, linked against an installed tree: `hbmk2 app.prg .../morv.hbc`. */
PROCEDURE Main()

   LOCAL cCode := "PA1234Y", cText := "ab<<xy<<cd"

   ZISCOLOR( .T. )
   ZCOLSTRING( @cCode )
   ZSTRRSTR( @cText, Asc( "<" ), Asc( "<" ) )
   OutStd( cCode, hb_ntos( QURGG( 1212 ) ), cText, hb_IsFunction( "_SPOOL" ) )

   RETURN
