/* host.prg: the host operations over Harbour's items: the type flags of every kind of value,
 * by value and by reference, numbers converted to 16-bit integers, logicals, string lengths,
 * and the types of the values the routines return. The probes at the end call the adapter's
 * host operations directly from a Harbour function, on the arguments the VM passed them. */

PROCEDURE Main()

   LOCAL xValue, aCase
   LOCAL nMaxLow := 4611686018427387907  /* 2 ^ 62 + 3, an exact integer */

   /* Character, numeric, logical, date, memo, array, and every other type as no value. */
   FOR EACH aCase IN { ;
         { "character",            "abc",                1 }, ;
         { "empty character",      "",                   1 }, ;
         { "integer",              7,                    2 }, ;
         { "long",                 1099511627776,        2 }, ;
         { "double of an integer",  2 ^ 40,               2 }, ;
         { "double",               1.5,                  2 }, ;
         { "logical",              .T.,                  4 }, ;
         { "date",                 Date(),               8 }, ;
         { "timestamp",            hb_DateTime(),        8 }, ;
         { "array",                { 1, 2 },             512 }, ;
         { "empty array",          {},                   512 }, ;
         { "NIL",                  NIL,                  0 }, ;
         { "code block",           {|| 1 },              0 }, ;
         { "hash",                 { "a" => 1 },         0 }, ;
         { "object",               ErrorNew(),           0 }, ;
         { "symbol",               @Str(),               0 }, ;
         { "pointer",              Pointer(),            0 } }
      xValue := aCase[ 2 ]
      Check( "type of " + aCase[ 1 ], ParamType( xValue ), aCase[ 3 ] )
      Check( "type of " + aCase[ 1 ] + " by reference", ParamType( @xValue ), aCase[ 3 ] + 32 )
   NEXT

   /* A memo is a memo field's value; Harbour makes it a character value once it is stored in
    * a variable, so a memo is never passed by reference. */
   OpenMemo( "a memo" )
   Check( "a memo field's value is a memo", ValType( FIELD->NOTE ), "M" )
   Check( "type of memo", ParamType( FIELD->NOTE ), 65 )
   Check( "param_string of a memo", ParamLength( FIELD->NOTE ), 6 )
   CloseMemo()

   Check( "argument count", ParamCount( 1, NIL, "x" ), 3 )
   Check( "argument count of none", ParamCount(), 0 )
   Check( "type beyond the arguments passed", ParamTypeAt( 3, "x" ), 0 )
   Check( "type of an omitted argument", ParamTypeAt( 2, , "x" ), 0 )

   /* Numbers: the fraction dropped toward zero, the low 16 bits kept, NaN and infinities 0. */
   FOR EACH aCase IN { ;
         { 0, 0 }, { 1, 1 }, { -1, -1 }, { 1.9, 1 }, { -1.9, -1 }, { 0.999, 0 }, { -0.5, 0 }, ;
         { 32767, 32767 }, { 32768, -32768 }, { -32768, -32768 }, { -32769, 32767 }, ;
         { 65535, -1 }, { 65536, 0 }, { 65537, 1 }, { -65537, -1 }, { 70000.9, 4464 }, ;
         { -70000.9, -4464 }, { 2 ^ 31, 0 }, { 2 ^ 31 + 5, 5 }, { 4294967301, 5 }, ;
         { 2 ^ 53 + 7.0, 8 }, { 10 ^ 20, 0 }, { 10 ^ 20 + 65536 * 3, 0 }, { 10 ^ 300, 0 }, ;
         { -( 10 ^ 300 ), 0 }, { Infinity( 1 ), 0 }, { Infinity( -1 ), 0 }, { NaN(), 0 }, ;
         { nMaxLow, 3 }, { -nMaxLow, -3 }, ;
         { 2 ^ 63 - 3072, -3072 }, { -( 2 ^ 63 - 5120 ), 5120 }, { 2 ^ 63, 0 }, ;
         { -( 2 ^ 63 ), 0 }, { 2 ^ 63 + 12288, 12288 } }
      Check( "param_int of " + hb_ValToExp( aCase[ 1 ] ), ParamInt( aCase[ 1 ] ), aCase[ 2 ] )
   NEXT
   xValue := 70000.9
   Check( "param_int of a number by reference", ParamInt( @xValue ), 4464 )
   Check( "param_int of a string", ParamInt( "12" ), 0 )
   Check( "param_int of a logical", ParamInt( .T. ), 0 )
   Check( "param_int of a date", ParamInt( Date() ), 0 )
   Check( "param_int of NIL", ParamInt( NIL ), 0 )

   /* A one-character string and a date where a number is expected read as 0, as every other
    * non-number does (xHarbour's own numeric test takes both for numbers: their byte, their
    * day). */
   xValue := "^"
   Check( "param_int of a one-character string", ParamInt( "^" ), 0 )
   Check( "param_int of a one-character string by reference", ParamInt( @xValue ), 0 )
   xValue := "AB^CDE"
   ZSTRRCHAR( @xValue, "^", 1 )
   Check( "ZSTRRCHAR with a one-character string for the code removes nothing", xValue, "AB^CDE" )
   xValue := "AB^CDE"
   ZSTRRCHAR( @xValue, Asc( "^" ), "1" )
   Check( "ZSTRRCHAR with a one-character string for the count takes 0", xValue, "ABCDE " )
   /* 1927-02-14 is day 2424926, 65536 * 37 + 94: read as its day, it would name "^". */
   xValue := "AB^CDE"
   ZSTRRCHAR( @xValue, SToD( "19270214" ), 0 )
   Check( "ZSTRRCHAR with a date for the code removes nothing", xValue, "AB^CDE" )
   xValue := "a b "
   BT( @xValue, "A", 4 )
   Check( "BT with a one-character string for the attribute writes 0", xValue, "a" + Chr( 0 ) + "b" + Chr( 0 ) )
   xValue := "a b "
   BT( @xValue, Asc( "A" ), "4" )
   Check( "BT with a one-character string for the length writes nothing", xValue, "a b " )
   xValue := "a b "
   BT( @xValue, SToD( "19270214" ), 4 )
   Check( "BT with a date for the attribute writes 0", xValue, "a" + Chr( 0 ) + "b" + Chr( 0 ) )
   /* A call of more arguments than the adapter hands over as records is read through its
    * operations, to the same effect. */
   xValue := "a b "
   BT( @xValue, Asc( "A" ), 4, , , , , , , , , , , , , , , , , , , , , , , , , , , , , 9 )
   Check( "BT called with 32 arguments", xValue, "aAbA" )
   xValue := "a b "
   BT( @xValue, Asc( "A" ), 4, , , , , , , , , , , , , , , , , , , , , , , , , , , , 9 )
   Check( "BT called with 31 arguments", xValue, "aAbA" )

   Check( "param_logical of true", ParamLogical( .T. ), 1 )
   Check( "param_logical of false", ParamLogical( .F. ), 0 )
   xValue := .T.
   Check( "param_logical of true by reference", ParamLogical( @xValue ), 1 )
   Check( "param_logical of a number", ParamLogical( 1 ), 0 )

   Check( "param_length counts NULs inside", ParamLength( "a" + Chr( 0 ) + "b" + Chr( 0 ) ), 4 )
   Check( "param_length of an empty string", ParamLength( "" ), 0 )
   Check( "param_length of a number", ParamLength( 12 ), 0 )
   Check( "param_string of a number", ParamHasString( 12 ), .F. )
   Check( "param_string of a string has the NUL behind it", ParamStringEnds( "abc" ), .T. )

   /* Results come back as Harbour values: numbers, strings, logicals, NIL. */
   Check( "return_int gives a number", ValType( ZLASTGET() ), "N" )
   Check( "a number stored as param_int gives it", { ZLASTGET( 70000.9 ), ZLASTGET() }, { 0, 4464 } )
   Check( "a negative number", ( ZLASTGET( -2 ), ZLASTGET() ), -2 )
   Check( "return_string gives a string", ValType( ZCURPROC() ), "C" )
   Check( "return_logical gives a logical", ZFADE(), .F. )
   Check( "a routine that sets no result gives NIL", BT( Space( 4 ), 7, 4 ), NIL )
   Check( "a returned string stops at its first NUL", ( ZCURPROC( "ab" + Chr( 0 ) + "cd" ), ZCURPROC() ), "ab" )

   RETURN

#pragma BEGINDUMP
#include <math.h>

#include "hbapi.h"
#include "hbapiitm.h"

#include <morv/host.h>

/* The adapter's operations, as the routines reach them. */
const morv_host * morv_harbour_host( void );
#define HOST ( morv_harbour_host() )

HB_FUNC( PARAMTYPE ) { hb_retni( HOST->param_type( 1 ) ); }
HB_FUNC( PARAMTYPEAT ) { hb_retni( HOST->param_type( hb_parni( 1 ) ) ); }
HB_FUNC( PARAMCOUNT ) { hb_retni( HOST->param_count() ); }
HB_FUNC( PARAMINT ) { hb_retni( HOST->param_int( 1 ) ); }
HB_FUNC( PARAMLOGICAL ) { hb_retni( HOST->param_logical( 1 ) ); }
HB_FUNC( PARAMLENGTH ) { hb_retns( ( HB_ISIZ ) HOST->param_length( 1 ) ); }
HB_FUNC( PARAMHASSTRING ) { hb_retl( HOST->param_string( 1 ) != NULL ); }
HB_FUNC( PARAMSTRINGENDS )
{
   const char * p = HOST->param_string( 1 );
   hb_retl( p != NULL && p[ HOST->param_length( 1 ) ] == '\0' );
}
HB_FUNC( INFINITY ) { hb_retnd( hb_parni( 1 ) * HUGE_VAL ); }
HB_FUNC( NAN ) { hb_retnd( nan( "" ) ); }
HB_FUNC( POINTER ) { static int s_target; hb_retptr( &s_target ); }
#pragma ENDDUMP
