/* random.prg: every routine called many thousand times by name with random argument lists:
 * every type, strings of many lengths and contents (NULs, line characters, markers, literals,
 * one-character strings), by value and with @. After each call only the @ strings may have
 * changed, and they keep their length; every by-value argument, and a copy of every argument
 * taken before the call, still equals what it was. A routine that wrote into a string it may
 * not write, or wrote past its end, fails here (or, in the sanitizer build, where it happens). */

#include "routines.ch"

#define CALLS_PER_ROUTINE  3000
#define MAX_ARGUMENTS      14

PROCEDURE Main( cCalls )

   LOCAL nCalls := iif( Empty( cCalls ), CALLS_PER_ROUTINE, Val( cCalls ) )
   LOCAL aTexts := TextPool(), aNumbers := NumberPool()
   LOCAL cName, nCall, nArg, nCount, aArgs, aByRef, aBefore, aHex, xResult, cWhat
   LOCAL nFailed := 0, nDone := 0

   hb_RandomSeed( 20261220 )

   FOR EACH cName IN MORV_ROUTINE_NAMES
      IF ! hb_IsFunction( cName )
         Fail( cName + " is not known by name" )
         LOOP
      ENDIF
      FOR nCall := 1 TO nCalls
         nCount := hb_RandomInt( 0, MAX_ARGUMENTS )
         aArgs := Array( nCount )
         aByRef := Array( nCount )
         aBefore := Array( nCount )
         aHex := Array( nCount )
         FOR nArg := 1 TO nCount
            aArgs[ nArg ] := RandomValue( aTexts, aNumbers )
            aByRef[ nArg ] := hb_RandomInt( 1, 5 ) <= 2
            aBefore[ nArg ] := aArgs[ nArg ]  /* shares a string's storage */
            aHex[ nArg ] := Snapshot( aArgs[ nArg ] )
         NEXT

         xResult := CallWith( cName, aArgs, aByRef )
         nDone++

         cWhat := ""
         IF !( ValType( xResult ) $ "NCLU" )
            cWhat := "a result of type " + ValType( xResult )
         ENDIF
         FOR nArg := 1 TO nCount
            IF !( Snapshot( aBefore[ nArg ] ) == aHex[ nArg ] )
               cWhat := "a copy of argument " + hb_ntos( nArg ) + " taken before the call changed"
            ELSEIF ValType( aArgs[ nArg ] ) == "C" .AND. aByRef[ nArg ]
               IF !( Len( aArgs[ nArg ] ) == Len( aBefore[ nArg ] ) )
                  cWhat := "argument " + hb_ntos( nArg ) + " passed with @ changed its length"
               ENDIF
            ELSEIF !( Snapshot( aArgs[ nArg ] ) == aHex[ nArg ] )
               cWhat := "argument " + hb_ntos( nArg ) + iif( aByRef[ nArg ], " (not a string) passed with @", " passed by value" ) + " changed"
            ENDIF
         NEXT
         IF ! Empty( cWhat )
            nFailed++
            IF nFailed <= 20
               Fail( cName + " call " + hb_ntos( nCall ) + ": " + cWhat + "; arguments " + Described( aBefore, aByRef ) )
            ENDIF
         ENDIF
      NEXT
   NEXT

   Check( hb_ntos( nDone ) + " random calls, " + hb_ntos( Len( MORV_ROUTINE_NAMES ) ) + " routines", nFailed, 0 )

   RETURN

/* Strings to draw from: every length a routine treats apart, and every kind of content. */
STATIC FUNCTION TextPool()

   LOCAL aPool := {}, nLength, n, cText

   FOR EACH nLength IN { 0, 1, 2, 3, 4, 6, 7, 8, 9, 15, 17, 18, 19, 80, 152, 159, 160, 161, 763, 764, 768, 2000, 4000 }
      AAdd( aPool, Space( nLength ) )
      cText := ""
      FOR n := 1 TO nLength
         cText += Chr( hb_RandomInt( 0, 255 ) )
      NEXT
      AAdd( aPool, cText )
      cText := ""
      FOR n := 1 TO nLength
         cText += SubStr( "^<< " + Chr( 0 ) + Chr( 0xB3 ) + Chr( 0xBA ) + Chr( 0xC4 ) + Chr( 0xCD ) + Chr( 0xC9 ) + Chr( 0xD8 ) + Chr( 7 ) + "A", hb_RandomInt( 1, 14 ), 1 )
      NEXT
      AAdd( aPool, cText )
   NEXT
   AAdd( aPool, "PA1234Y" )
   AAdd( aPool, "4>3>10Y" )
   AAdd( aPool, "x" )
   AAdd( aPool, Chr( 0 ) )
   AAdd( aPool, "ab<<xy<<cd" )
   AAdd( aPool, "AB^CDE" )

   RETURN aPool

STATIC FUNCTION NumberPool()
   RETURN { 0, 1, -1, 2, 3, 4, 6, 7, 8, 14, 18, 80, 127, 128, 160, 196, -60, 200, 255, 256, 1212, 212, ;
      1020, 32767, -32768, 32768, 65539, -65537, 1.5, -2.7, 0.5, 10 ^ 10, -( 10 ^ 10 ), 10 ^ 300, 4611686018427387907 }

STATIC FUNCTION RandomValue( aTexts, aNumbers )

   SWITCH hb_RandomInt( 1, 20 )
   CASE 1  ; RETURN NIL
   CASE 2  ; RETURN hb_RandomInt( 0, 1 ) == 1
   CASE 3  ; RETURN Date()
   CASE 4  ; RETURN { 1, "a" }
   CASE 5  ; RETURN {|| NIL }
   CASE 6  ; RETURN { "k" => 1 }
   CASE 7  ; RETURN Chr( hb_RandomInt( 0, 255 ) )  /* Harbour's shared one-character strings */
   CASE 8  ; RETURN "PA1234Y"                      /* a literal */
   CASE 9
   CASE 10
   CASE 11 ; RETURN hb_RandomInt( -40000, 40000 )
   CASE 12
   CASE 13 ; RETURN aNumbers[ hb_RandomInt( 1, Len( aNumbers ) ) ]
   ENDSWITCH

   RETURN aTexts[ hb_RandomInt( 1, Len( aTexts ) ) ]

/* What a value holds, bytes and type, to compare after the call. */
STATIC FUNCTION Snapshot( xValue )

   SWITCH ValType( xValue )
   CASE "C" ; RETURN "C" + hb_StrToHex( xValue )
   CASE "B" ; RETURN "B"
   ENDSWITCH

   RETURN ValType( xValue ) + hb_ValToExp( xValue )

STATIC FUNCTION Described( aArgs, aByRef )

   LOCAL cList := "", nArg

   FOR nArg := 1 TO Len( aArgs )
      cList += iif( nArg > 1, ", ", "" ) + iif( aByRef[ nArg ], "@", "" ) + ;
         iif( ValType( aArgs[ nArg ] ) == "C", "(" + hb_ntos( Len( aArgs[ nArg ] ) ) + " bytes)", hb_ValToExp( aArgs[ nArg ] ) )
   NEXT

   RETURN cList

#pragma BEGINDUMP
#include "hbapi.h"
#include "hbapiitm.h"
#include "hbstack.h"
#include "hbvm.h"

/* CALLWITH( cName, aArgs, aByRef ): calls the function named cName by its name with the
 * elements of aArgs, each element whose aByRef is true passed by reference, so that the routine
 * writes into the array element itself. */
HB_FUNC( CALLWITH )
{
   PHB_DYNS pSymbol = hb_dynsymFindName( hb_parcx( 1 ) );
   PHB_ITEM pArgs = hb_param( 2, HB_IT_ARRAY );
   PHB_ITEM pByRef = hb_param( 3, HB_IT_ARRAY );
   HB_SIZE nCount = pArgs ? hb_arrayLen( pArgs ) : 0, n;

   if( pSymbol == NULL || ! hb_dynsymIsFunction( pSymbol ) )
      return;
   hb_vmPushDynSym( pSymbol );
   hb_vmPushNil();
   for( n = 1; n <= nCount; ++n )
   {
      if( hb_arrayGetL( pByRef, n ) )
         hb_arrayGetItemRef( pArgs, n, hb_stackAllocItem() );
      else
         hb_vmPush( hb_arrayGetItemPtr( pArgs, n ) );
   }
   hb_vmProc( ( HB_USHORT ) nCount );
}
#pragma ENDDUMP
