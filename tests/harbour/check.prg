/* check.prg: the Harbour tests' one assertion. Each check prints one line, "ok" or "FAIL" and
 * what it checks; the program's exit code is the number of failed checks (at most 1), so that
 * CTest sees a failure in either. */

REQUEST DBFNTX, DBFDBT

STATIC s_nFailed := 0
STATIC s_cTable

/* Passes when xGot equals xExpected exactly: the same type, and for strings the same bytes. */
PROCEDURE Check( cWhat, xGot, xExpected )

   IF ValType( xGot ) == ValType( xExpected ) .AND. ;
      iif( ValType( xGot ) $ "AH", hb_ValToExp( xGot ) == hb_ValToExp( xExpected ), xGot == xExpected )
      OutStd( "ok    " + cWhat + hb_eol() )
   ELSE
      s_nFailed++
      OutStd( "FAIL  " + cWhat + ": got " + Shown( xGot ) + ", expected " + Shown( xExpected ) + hb_eol() )
      ErrorLevel( 1 )
   ENDIF

   RETURN

/* A failure that a check found itself, with what it saw. */
PROCEDURE Fail( cWhat )

   s_nFailed++
   OutStd( "FAIL  " + cWhat + hb_eol() )
   ErrorLevel( 1 )

   RETURN

FUNCTION Failures()
   RETURN s_nFailed

/* A value as a person reads it; long strings are cut, bytes outside ASCII shown as hex. */
STATIC FUNCTION Shown( xValue )

   IF ValType( xValue ) $ "CM"
      IF Len( xValue ) > 64
         RETURN "(" + hb_ntos( Len( xValue ) ) + " bytes) " + hb_StrToHex( Left( xValue, 32 ) ) + "..."
      ENDIF
      RETURN hb_ValToExp( xValue ) + " [" + hb_StrToHex( xValue ) + "]"
   ENDIF

   RETURN hb_ValToExp( xValue )

/* A table with one memo field NOTE holding cText, open in the current work area. */
PROCEDURE OpenMemo( cText )

   LOCAL cProgram := hb_argv( 0 )

   /* Named after the program too: tests started in the same second may draw the same number. */
   cProgram := StrTran( SubStr( cProgram, Max( RAt( "/", cProgram ), RAt( "\", cProgram ) ) + 1 ), ".", "_" )
   s_cTable := hb_DirTemp() + "morv_memo_" + cProgram + "_" + hb_ntos( hb_RandomInt( 1, 999999 ) )
   dbCreate( s_cTable, { { "NOTE", "M", 10, 0 } }, "DBFNTX" )
   USE ( s_cTable ) VIA "DBFNTX" NEW EXCLUSIVE
   dbAppend()
   FIELD->NOTE := cText

   RETURN

PROCEDURE CloseMemo()

   dbCloseArea()
   FErase( s_cTable + ".dbf" )
   FErase( s_cTable + ".dbt" )

   RETURN
