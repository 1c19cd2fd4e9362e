/* compat.prg: what the shared .prg tests (tests/harbour) call of Harbour that xHarbour names
 * otherwise, linked into each xHarbour test; and morv.ch, which requests every routine, as an
 * xHarbour program includes it once. */

#include "morv.ch"

FUNCTION hb_eol()
   RETURN hb_OSNewLine()

FUNCTION hb_ValToExp( xValue )
   RETURN ValToPrg( xValue )

FUNCTION hb_StrToHex( cText )
   RETURN StrToHex( cText )

FUNCTION hb_DateTime()
   RETURN DateTime()

/* Type() of a call gives "UI" for a function that is linked, "U" for a name that is not. */
FUNCTION hb_IsFunction( cName )
   RETURN Type( cName + "()" ) == "UI"
