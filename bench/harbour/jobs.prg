/* jobs.prg: each screen job and each removal through the library, beside the fastest way we
 * know to do the same job in Harbour without it (hbct's string functions, Harbour's own string
 * functions), timed in one run.
 *
 * The jobs are those of the C++ screen benchmark on an 80 x 25 image (text, boxes and graphics
 * mixed, about a third box-drawing; eight images taken in turn, so that branch prediction cannot
 * learn one), and removal from a 64 KiB text with an occurrence every 64 bytes. Each way without
 * the library is a PRG function that takes the routine's arguments, by reference where the
 * routine changes them, so that both sides pay one function call. Before timing, both ways run
 * on the same inputs and must give the same bytes.
 *
 * The ways without the library are written for the jobs measured here: whole images, texts and
 * images without NUL bytes, attributes and codes below 128. Constant tables that a Harbour
 * programmer would keep in a STATIC are built once; anything that depends on the arguments is
 * built inside the call.
 *
 *    harbour_bench                           a table: library ns, builtin ns, speedup
 *    harbour_bench --benchmark_format=json   Google Benchmark's JSON on stdout
 *    harbour_bench --check                   only the check that both ways give the same bytes
 */

#define IMAGE_SETS   8      /* images taken in turn by every job */
#define COLUMNS      80
#define ROWS         25
#define IMAGE_BYTES  ( 2 * COLUMNS * ROWS )
#define ROW_BYTES    ( 2 * COLUMNS )
#define TEXT_BYTES   65536
#define PERIOD       64
#define BOX_SINGLE   ( Chr( 0xDA ) + Chr( 0xC4 ) + Chr( 0xBF ) + Chr( 0xB3 ) + Chr( 0xD9 ) + Chr( 0xC0 ) )

STATIC s_cAll           /* the 256 bytes in order: the source of every translation */
STATIC s_cTextKeep      /* per character: 0xFF for codes below 128, 0x00 for graphics */
STATIC s_cGraphicsKeep  /* per character: 0x00 for codes below 128, 0xFF for graphics */
STATIC s_cDoubles, s_cSingles
STATIC s_aUp, s_aRight, s_aDown, s_aLeft
STATIC s_cStrip         /* the graphics strip's slot characters for codes -18 to 274 */
STATIC s_cChartKeep, s_cChartSquares

PROCEDURE Main( ... )

   LOCAL aArgs := hb_AParams(), cArg, cFormat := "console", lCheckOnly := .F.
   LOCAL nMinTime := 0.05, nSamples := 9, cFilter := "", cOut := "", cOutFormat := "json"
   LOCAL aJobs, aJob, aResults := {}, nFailed := 0, nLoop

   FOR EACH cArg IN aArgs
      DO CASE
      CASE cArg == "--check"
         lCheckOnly := .T.
      CASE hb_LeftEq( cArg, "--benchmark_format=" )
         cFormat := SubStr( cArg, 20 )
      CASE hb_LeftEq( cArg, "--benchmark_min_time=" )
         /* Seconds a sample takes at least ("0.05" or "0.05s"); a count of calls ("100x")
          * gives samples of a millisecond, the shortest whose figures still mean much. */
         nMinTime := iif( Right( cArg, 1 ) == "x", 0.001, Max( 0.001, Val( SubStr( cArg, 22 ) ) ) )
      CASE hb_LeftEq( cArg, "--benchmark_repetitions=" )
         nSamples := Max( 1, Val( SubStr( cArg, 25 ) ) )
      CASE hb_LeftEq( cArg, "--benchmark_filter=" )
         cFilter := SubStr( cArg, 20 )
      CASE hb_LeftEq( cArg, "--benchmark_out=" )
         cOut := SubStr( cArg, 17 )
      CASE hb_LeftEq( cArg, "--benchmark_out_format=" )
         cOutFormat := SubStr( cArg, 24 )
      CASE cArg == "--help" .OR. cArg == "-h"
         Usage()
         RETURN
      OTHERWISE
         OutErr( "harbour_bench: unknown argument " + cArg + hb_eol() )
         Usage()
         ErrorLevel( 2 )
         RETURN
      ENDCASE
   NEXT
   IF !( cFormat $ "console|json" ) .OR. !( cOutFormat $ "console|json" )
      OutErr( "harbour_bench: the formats are console and json" + hb_eol() )
      ErrorLevel( 2 )
      RETURN
   ENDIF

   BuildTables()
   aJobs := Jobs()

   /* Both ways on the same inputs: the same bytes, or no figure is worth printing. */
   FOR EACH aJob IN aJobs
      IF ! SameBytes( aJob )
         nFailed++
      ENDIF
   NEXT
   IF nFailed > 0
      ErrorLevel( 1 )
      RETURN
   ENDIF
   IF lCheckOnly
      OutStd( "ok    every job gives the same bytes through the library and without it" + hb_eol() )
      RETURN
   ENDIF

   nLoop := LoopTime( nMinTime, nSamples )
   FOR EACH aJob IN aJobs
      IF Empty( cFilter ) .OR. hb_regexHas( cFilter, "harbour/" + aJob[ 1 ] + "/library" ) .OR. ;
         hb_regexHas( cFilter, "harbour/" + aJob[ 1 ] + "/builtin" )
         AAdd( aResults, Measure( aJob, nMinTime, nSamples ) )
      ENDIF
   NEXT

   OutStd( iif( cFormat == "json", Json( aResults, nLoop ), Table( aResults, nLoop ) ) )
   IF ! Empty( cOut )
      hb_MemoWrit( cOut, iif( cOutFormat == "json", Json( aResults, nLoop ), Table( aResults, nLoop ) ) )
   ENDIF

   RETURN

STATIC PROCEDURE Usage()

   OutStd( "usage: harbour_bench [--benchmark_format=console|json] [--benchmark_filter=REGEX]" + hb_eol() + ;
      "                     [--benchmark_min_time=SECONDS] [--benchmark_repetitions=SAMPLES]" + hb_eol() + ;
      "                     [--benchmark_out=FILE] [--benchmark_out_format=console|json] [--check]" + hb_eol() + ;
      "Times every screen job and removal through the library and without it (harbour/JOB/library," + hb_eol() + ;
      "harbour/JOB/builtin): the median of SAMPLES samples, each at least SECONDS long." + hb_eol() + ;
      "--check only checks that both ways give the same bytes." + hb_eol() )

   RETURN

/* The jobs: { name, bytes a call works on, input sets, runner }. An input set is an array of the
 * strings of one call; the runner makes nTimes calls through the library (lLibrary) or without
 * it, taking the sets in turn. */
STATIC FUNCTION Jobs()

   LOCAL aImages := {}, n

   hb_RandomSeed( 20260311 )
   FOR n := 1 TO IMAGE_SETS * 3
      AAdd( aImages, RealisticImage( COLUMNS, ROWS ) )
   NEXT

   RETURN { ;
      { "BT",         IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ] } } ),                     {| l, a, n | Run_BT( l, a, n ) } }, ;
      { "SSWITCH",    IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ] } } ),                     {| l, a, n | Run_SSWITCH( l, a, n ) } }, ;
      { "BU",         IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ] } } ),                     {| l, a, n | Run_BU( l, a, n ) } }, ;
      { "QURSG",      IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ] } } ),                     {| l, a, n | Run_QURSG( l, a, n ) } }, ;
      { "CA",         IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ], CharOdd( i[ 2 ] ) } } ),  {| l, a, n | Run_CA( l, a, n ) } }, ;
      { "ZEXTRACTS",  IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ], Replicate( ".", IMAGE_BYTES / 2 ) } } ), {| l, a, n | Run_ZEXTRACTS( l, a, n ) } }, ;
      { "ZSCRTEXT",   IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ], CharOdd( i[ 2 ] ) } } ),  {| l, a, n | Run_ZSCRTEXT( l, a, n ) } }, ;
      { "ZSCRSAY",    IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ], CharOdd( i[ 2 ] ) } } ),  {| l, a, n | Run_ZSCRSAY( l, a, n ) } }, ;
      { "BS",         IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ], BoxEdge(), BoxRow(), BOX_SINGLE } } ), {| l, a, n | Run_BS( l, a, n ) } }, ;
      { "BL",         IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ], i[ 2 ], i[ 3 ] } } ),     {| l, a, n | Run_BL( l, a, n ) } }, ;
      { "ZSCRFRAME",  IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ] } } ),                     {| l, a, n | Run_ZSCRFRAME( l, a, n ) } }, ;
      { "SETGLIST",   IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ] } } ),                     {| l, a, n | Run_SETGLIST( l, a, n ) } }, ;
      { "ZCCOMBOS",   IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ] } } ),                     {| l, a, n | Run_ZCCOMBOS( l, a, n ) } }, ;
      { "ZCALCGRAPH", IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ], "" } } ),                 {| l, a, n | Run_ZCALCGRAPH( l, a, n ) } }, ;
      { "ZSTRRCHAR",  TEXT_BYTES,  { { MarkedText( "^" ), "" } },                            {| l, a, n | Run_ZSTRRCHAR( l, a, n ) } }, ;
      { "ZSTRRSTR",   TEXT_BYTES,  { { MarkedText( "<<" ), "" } },                           {| l, a, n | Run_ZSTRRSTR( l, a, n ) } }, ;
      { "SPACE",      IMAGE_BYTES, Sets( aImages, {| i | { i[ 1 ] } } ),                     {| l, a, n | Run_SPACE( l, a, n ) } }, ;
      { "SSWITCH-call", 2,         Sets( aImages, {| | { "A" + Chr( 0x07 ) } } ),            {| l, a, n | Run_SSWITCH_call( l, a, n ) } } }

/* IMAGE_SETS input sets, the k-th made from images 3k-2, 3k-1 and 3k. */
STATIC FUNCTION Sets( aImages, bSet )

   LOCAL aSets := {}, k

   FOR k := 1 TO IMAGE_SETS
      AAdd( aSets, Eval( bSet, { aImages[ 3 * k - 2 ], aImages[ 3 * k - 1 ], aImages[ 3 * k ] } ) )
   NEXT

   RETURN aSets

/* Runs both ways once over fresh copies of every input set and compares every string. */
STATIC FUNCTION SameBytes( aJob )

   LOCAL aLibrary := AClone( aJob[ 3 ] ), aBuiltin := AClone( aJob[ 3 ] ), k, n

   FOR k := 1 TO Len( aLibrary )
      aLibrary[ k ] := AClone( aLibrary[ k ] )
      aBuiltin[ k ] := AClone( aBuiltin[ k ] )
   NEXT
   Eval( aJob[ 4 ], .T., aLibrary, Len( aLibrary ) )
   Eval( aJob[ 4 ], .F., aBuiltin, Len( aBuiltin ) )
   FOR k := 1 TO Len( aLibrary )
      FOR n := 1 TO Len( aLibrary[ k ] )
         IF !( aLibrary[ k ][ n ] == aBuiltin[ k ][ n ] )
            OutErr( "FAIL  " + aJob[ 1 ] + ": without the library, string " + hb_ntos( n ) + " of input " + ;
               hb_ntos( k ) + " differs from the library's at byte " + ;
               hb_ntos( FirstDifference( aLibrary[ k ][ n ], aBuiltin[ k ][ n ] ) ) + hb_eol() )
            RETURN .F.
         ENDIF
      NEXT
   NEXT

   RETURN .T.

STATIC FUNCTION FirstDifference( cA, cB )

   LOCAL n

   FOR n := 1 TO Min( Len( cA ), Len( cB ) )
      IF !( hb_BSubStr( cA, n, 1 ) == hb_BSubStr( cB, n, 1 ) )
         RETURN n
      ENDIF
   NEXT

   RETURN n

/* Time per call of each way: the median of nSamples samples, each of as many calls as take at
 * least nMinTime seconds. The two ways' samples alternate, so that both see the same machine. */
STATIC FUNCTION Measure( aJob, nMinTime, nSamples )

   LOCAL aLibrary := CopySets( aJob[ 3 ] ), aBuiltin := CopySets( aJob[ 3 ] )
   LOCAL nLibrary := Calls( aJob[ 4 ], .T., aLibrary, nMinTime )
   LOCAL nBuiltin := Calls( aJob[ 4 ], .F., aBuiltin, nMinTime )
   LOCAL aLibReal := {}, aLibCpu := {}, aBuiltReal := {}, aBuiltCpu := {}, n

   FOR n := 1 TO nSamples
      Sample( aJob[ 4 ], .T., aLibrary, nLibrary, aLibReal, aLibCpu )
      Sample( aJob[ 4 ], .F., aBuiltin, nBuiltin, aBuiltReal, aBuiltCpu )
   NEXT

   RETURN { aJob[ 1 ], aJob[ 2 ], nLibrary, Median( aLibReal ), Median( aLibCpu ), ;
      nBuiltin, Median( aBuiltReal ), Median( aBuiltCpu ), nSamples }

STATIC FUNCTION CopySets( aSets )

   LOCAL aCopy := AClone( aSets ), k

   FOR k := 1 TO Len( aCopy )
      aCopy[ k ] := AClone( aCopy[ k ] )
   NEXT

   RETURN aCopy

/* The number of calls that take at least nMinTime seconds, a multiple of the input sets. */
STATIC FUNCTION Calls( bRun, lLibrary, aSets, nMinTime )

   LOCAL nCalls := Len( aSets ), nStart, nTook

   DO WHILE .T.
      nStart := BENCH_NS()
      Eval( bRun, lLibrary, aSets, nCalls )
      nTook := BENCH_NS() - nStart
      IF nTook >= nMinTime * 1000000000 .OR. nCalls >= 1000000000
         EXIT
      ENDIF
      nCalls := Int( nCalls * Min( 10, Max( 2, 1.4 * nMinTime * 1000000000 / Max( nTook, 1 ) ) ) )
      nCalls := Max( Len( aSets ), nCalls - nCalls % Len( aSets ) )
   ENDDO

   RETURN nCalls

STATIC PROCEDURE Sample( bRun, lLibrary, aSets, nCalls, aReal, aCpu )

   LOCAL nStart := BENCH_NS(), nCpuStart := BENCH_CPU_NS()

   Eval( bRun, lLibrary, aSets, nCalls )
   AAdd( aReal, ( BENCH_NS() - nStart ) / nCalls )
   AAdd( aCpu, ( BENCH_CPU_NS() - nCpuStart ) / nCalls )

   RETURN

STATIC FUNCTION Median( aValues )

   LOCAL aSorted := ASort( AClone( aValues ) ), n := Len( aValues )

   RETURN iif( n % 2 == 1, aSorted[ ( n + 1 ) / 2 ], ( aSorted[ n / 2 ] + aSorted[ n / 2 + 1 ] ) / 2 )

/* The time of the runners' loop itself, a set taken in turn and no call: both ways pay it. */
STATIC FUNCTION LoopTime( nMinTime, nSamples )

   LOCAL aSets := Sets( Array( 3 * IMAGE_SETS ), {| i | { i[ 1 ] } } ), bRun := {| l, a, n | Run_Nothing( l, a, n ) }
   LOCAL nCalls := Calls( bRun, .T., aSets, nMinTime ), aReal := {}, aCpu := {}, n

   FOR n := 1 TO nSamples
      Sample( bRun, .T., aSets, nCalls, aReal, aCpu )
   NEXT

   RETURN Median( aReal )

/* Google Benchmark's JSON: one run of each benchmark, its median sample. */
STATIC FUNCTION Json( aResults, nLoop )

   LOCAL cJson, aResult, aEntries := {}, nIndex := 0, n

   FOR EACH aResult IN aResults
      AAdd( aEntries, JsonEntry( "harbour/" + aResult[ 1 ] + "/library", nIndex++, aResult[ 2 ], aResult[ 3 ], ;
         aResult[ 4 ], aResult[ 5 ], aResult[ 9 ], aResult[ 7 ] / aResult[ 4 ] ) )
      AAdd( aEntries, JsonEntry( "harbour/" + aResult[ 1 ] + "/builtin", nIndex++, aResult[ 2 ], aResult[ 6 ], ;
         aResult[ 7 ], aResult[ 8 ], aResult[ 9 ], NIL ) )
   NEXT

   cJson := '{' + hb_eol() + ;
      '  "context": {' + hb_eol() + ;
      '    "date": ' + JsonText( hb_TSToStr( hb_DateTime(), .T. ) ) + ',' + hb_eol() + ;
      '    "host_name": ' + JsonText( NetName() ) + ',' + hb_eol() + ;
      '    "executable": ' + JsonText( hb_ProgName() ) + ',' + hb_eol() + ;
      '    "num_cpus": ' + hb_ntos( BENCH_CPUS() ) + ',' + hb_eol() + ;
      '    "mhz_per_cpu": 0,' + hb_eol() + ;
      '    "cpu_scaling_enabled": false,' + hb_eol() + ;
      '    "caches": [],' + hb_eol() + ;
      '    "library_build_type": "release",' + hb_eol() + ;
      '    "harbour": ' + JsonText( Version() ) + ',' + hb_eol() + ;
      '    "harbour_loop_ns": ' + JsonNumber( nLoop ) + hb_eol() + ;
      '  },' + hb_eol() + ;
      '  "benchmarks": [' + hb_eol()
   FOR n := 1 TO Len( aEntries )
      cJson += aEntries[ n ] + iif( n < Len( aEntries ), ",", "" ) + hb_eol()
   NEXT

   RETURN cJson + '  ]' + hb_eol() + '}' + hb_eol()

STATIC FUNCTION JsonEntry( cName, nIndex, nBytes, nCalls, nReal, nCpu, nSamples, nSpeedup )

   RETURN '    {' + hb_eol() + ;
      '      "name": ' + JsonText( cName ) + ',' + hb_eol() + ;
      '      "family_index": ' + hb_ntos( nIndex ) + ',' + hb_eol() + ;
      '      "per_family_instance_index": 0,' + hb_eol() + ;
      '      "run_name": ' + JsonText( cName ) + ',' + hb_eol() + ;
      '      "run_type": "iteration",' + hb_eol() + ;
      '      "repetitions": ' + hb_ntos( nSamples ) + ',' + hb_eol() + ;
      '      "repetition_index": 0,' + hb_eol() + ;
      '      "threads": 1,' + hb_eol() + ;
      '      "iterations": ' + hb_ntos( nCalls ) + ',' + hb_eol() + ;
      '      "real_time": ' + JsonNumber( nReal ) + ',' + hb_eol() + ;
      '      "cpu_time": ' + JsonNumber( nCpu ) + ',' + hb_eol() + ;
      '      "time_unit": "ns",' + hb_eol() + ;
      '      "bytes_per_second": ' + JsonNumber( nBytes * 1000000000 / nReal ) + ;
      iif( nSpeedup == NIL, "", ',' + hb_eol() + '      "speedup": ' + JsonNumber( nSpeedup ) ) + hb_eol() + ;
      '    }'

STATIC FUNCTION JsonText( cText )
   RETURN '"' + hb_StrReplace( cText, { "\", '"', Chr( 10 ), Chr( 13 ) }, { "\\", '\"', "\n", "\r" } ) + '"'

STATIC FUNCTION JsonNumber( nValue )
   RETURN AllTrim( Str( nValue, 24, 3 ) )

/* The table of one run: time per call of both ways and how many times faster the library is. */
STATIC FUNCTION Table( aResults, nLoop )

   LOCAL cTable, aResult, nSpeedup

   cTable := PadR( "job", 12 ) + PadL( "library ns", 14 ) + PadL( "builtin ns", 14 ) + PadL( "speedup", 10 ) + "  target 10x" + hb_eol() + ;
      Replicate( "-", 62 ) + hb_eol()
   FOR EACH aResult IN aResults
      nSpeedup := aResult[ 7 ] / aResult[ 4 ]
      cTable += PadR( aResult[ 1 ], 12 ) + Str( aResult[ 4 ], 14, 0 ) + Str( aResult[ 7 ], 14, 0 ) + ;
         Str( nSpeedup, 9, 1 ) + "x" + iif( nSpeedup >= 10, "  met", "  missed" ) + hb_eol()
   NEXT

   RETURN cTable + "Both ways include the loop around each call: " + hb_ntos( Round( nLoop, 0 ) ) + " ns." + hb_eol()

/* -------------------------------------------------------------------------------------------
 * The inputs */

/* A screen of runs of text, of lines with junctions and of graphics in random colours, about a
 * third of the cells box-drawing. No byte is NUL. */
STATIC FUNCTION RealisticImage( nColumns, nRows )

   LOCAL aPalette := { 0x1E, 0x1F, 0x70, 0x4F, 0x3E, 0x07, 0x0F, 0x8F, 0x17, 0x71 }
   LOCAL aGraphics := { 0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFE, 0xF9, 0xFA, 0xAF }
   LOCAL cLetters := "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;-+*/()  "
   LOCAL cImage := "", nCells := nColumns * nRows, nKind, cAttribute, nLine, nRun, nCharacter

   DO WHILE Len( cImage ) < 2 * nCells
      nKind := hb_RandomInt( 0, 99 )
      cAttribute := Chr( aPalette[ hb_RandomInt( 1, Len( aPalette ) ) ] )
      nLine := iif( hb_RandomInt( 0, 1 ) == 0, 0xC4, 0xCD )
      FOR nRun := 1 TO hb_RandomInt( 1, 12 )
         DO CASE
         CASE nKind < 45
            nCharacter := Asc( SubStr( cLetters, hb_RandomInt( 1, Len( cLetters ) ), 1 ) )
         CASE nKind < 78
            nCharacter := iif( hb_RandomInt( 0, 2 ) == 0, hb_RandomInt( 0xB3, 0xDA ), nLine )
         OTHERWISE
            nCharacter := aGraphics[ hb_RandomInt( 1, Len( aGraphics ) ) ]
         ENDCASE
         cImage += Chr( nCharacter ) + cAttribute
      NEXT
   ENDDO

   RETURN Left( cImage, 2 * nCells )

/* BS's edge run and row template for a single-line box over the whole image. */
STATIC FUNCTION BoxEdge()
   RETURN Replicate( Chr( 0xC4 ) + Chr( 0x1E ), COLUMNS - 2 )

STATIC FUNCTION BoxRow()
   RETURN Chr( 0xB3 ) + Chr( 0x1E ) + Replicate( " " + Chr( 0x1E ), COLUMNS - 2 ) + Chr( 0xB3 ) + Chr( 0x1E )

/* A 64 KiB text of letters with cMark at the start of every 64 bytes. */
STATIC FUNCTION MarkedText( cMark )

   LOCAL cPeriod := cMark + Left( Replicate( "abcdefghijklmnopqrstuvwxyz", 3 ), PERIOD - Len( cMark ) )

   RETURN Replicate( cPeriod, TEXT_BYTES / PERIOD )

/* The constant tables of the ways without the library. */
STATIC PROCEDURE BuildTables()

   LOCAL n, cUpSingle, cUpDouble, cRightSingle, cRightDouble, cDownSingle, cDownDouble
   LOCAL cLeftSingle, cLeftDouble, nBackground, nForeground, nAt

   s_cAll := ""
   FOR n := 0 TO 255
      s_cAll += Chr( n )
   NEXT
   s_cTextKeep := Replicate( Chr( 0xFF ), 128 ) + Replicate( Chr( 0 ), 128 )
   s_cGraphicsKeep := Replicate( Chr( 0 ), 128 ) + Replicate( Chr( 0xFF ), 128 )

   /* BU: every box character with a double stroke, and its single-line counterpart. */
   s_cDoubles := hb_HexToStr( "B5B6B7B8B9BABBBCBDBEC6C7C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8" )
   s_cSingles := hb_HexToStr( "B4B4BFBFB4B3BFD9D9D9C3C3C0DAC1C2C3C4C5C1C1C2C2C0C0DADAC5C5" )

   /* ZCALCGRAPH: the stroke digit of each character, for each side a neighbour lies on. */
   cUpSingle    := hb_HexToStr( "B3B4B5B8BFC2C3C5C6D1D5D8DA" )
   cUpDouble    := hb_HexToStr( "BAC9C7B6B9CCCED7BBCBD2D6B7" )
   cRightSingle := hb_HexToStr( "B4B6B7BDBFC1C2C4C5D2D7D9D0" )
   cRightDouble := hb_HexToStr( "CDB5B8B9BCBECACBCECFD1D8BB" )
   cDownSingle  := hb_HexToStr( "B3B4B5BEC0C1C3C5C6CFD4D8D9" )
   cDownDouble  := hb_HexToStr( "B6B9BABCBDC7C8CACCCED0D3D7" )
   cLeftSingle  := hb_HexToStr( "C0C1C2C3C4C5C7D0D2D3D6D7DA" )
   cLeftDouble  := hb_HexToStr( "C6C8C9CACBCCCDCECFD1D4D5D8" )
   s_aUp    := StrokeDigits( cUpSingle, cUpDouble )
   s_aRight := StrokeDigits( cRightSingle, cRightDouble )
   s_aDown  := StrokeDigits( cDownSingle, cDownDouble )
   s_aLeft  := StrokeDigits( cLeftSingle, cLeftDouble )

   /* SETGLIST: codes 127 to 254 show as themselves, every other code as a space. */
   s_cStrip := ""
   FOR n := -18 TO 274
      s_cStrip += iif( n >= 127 .AND. n <= 254, Chr( n ), " " )
   NEXT

   /* ZCCOMBOS: the chart's 768 bytes, the 128 squares in place and zeros between them, and the
    * mask that keeps the bytes between the squares. */
   s_cChartKeep := Replicate( Chr( 0xFF ), 768 )
   s_cChartSquares := Replicate( Chr( 0 ), 768 )
   FOR nBackground := 0 TO 7
      FOR nForeground := 0 TO 15
         nAt := 96 * nBackground + 6 * nForeground + 1
         s_cChartKeep := Stuff( s_cChartKeep, nAt, 2, Chr( 0 ) + Chr( 0 ) )
         s_cChartSquares := Stuff( s_cChartSquares, nAt, 2, Chr( 0xFE ) + Chr( 16 * nBackground + nForeground ) )
      NEXT
   NEXT

   RETURN

STATIC FUNCTION StrokeDigits( cSingle, cDouble )

   LOCAL aDigits := Array( 256 ), n

   FOR n := 0 TO 255
      aDigits[ n + 1 ] := iif( Chr( n ) $ cSingle, "1", iif( Chr( n ) $ cDouble, "2", "0" ) )
   NEXT

   RETURN aDigits

/* -------------------------------------------------------------------------------------------
 * The runners: nTimes calls (a multiple of the sets), the input sets taken in turn, through the
 * library or without it. Both loops are the same but for the function they call. */

STATIC PROCEDURE Run_Nothing( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   HB_SYMBOL_UNUSED( lLibrary )
   FOR n := 1 TO nTimes / nSets
      FOR EACH a IN aSets
      NEXT
   NEXT

   RETURN

/* The yardstick of the image jobs: Space( 4000 ), an allocation and a fill of an image's size,
 * in a call of a PRG function as every job's way without the library pays; both ways alike. */
STATIC PROCEDURE Run_SPACE( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   HB_SYMBOL_UNUSED( lLibrary )
   FOR n := 1 TO nTimes / nSets
      FOR EACH a IN aSets
         a[ 1 ] := SpaceOf( a[ 1 ] )
      NEXT
   NEXT

   RETURN

STATIC FUNCTION SpaceOf( cImage )

   HB_SYMBOL_UNUSED( cImage )

   RETURN Space( IMAGE_BYTES )

STATIC PROCEDURE Run_BT( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            BT( @a[ 1 ], 0x1F, IMAGE_BYTES )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            Builtin_BT( @a[ 1 ], 0x1F, IMAGE_BYTES )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_SSWITCH( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            SSWITCH( @a[ 1 ], 0x1E, 0x70, 0x70, 0x1E, 0x4F, 0x3E, 0, 0, 0, 0, 0, 0 )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            Builtin_SSWITCH( @a[ 1 ], 0x1E, 0x70, 0x70, 0x1E, 0x4F, 0x3E, 0, 0, 0, 0, 0, 0 )
         NEXT
      NEXT
   ENDIF

   RETURN

/* SSWITCH's call without its kernel's work: its twelve numbers over one cell that no pair
 * names, beside a C function that takes the same arguments and reads none (the virtual
 * machine's part of the call): the difference is what the adapter and the routine spend on the
 * arguments. */
STATIC PROCEDURE Run_SSWITCH_call( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            SSWITCH( @a[ 1 ], 0x1E, 0x70, 0x70, 0x1E, 0x4F, 0x3E, 0, 0, 0, 0, 0, 0 )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            BENCH_UNREAD( @a[ 1 ], 0x1E, 0x70, 0x70, 0x1E, 0x4F, 0x3E, 0, 0, 0, 0, 0, 0 )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_BU( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            BU( @a[ 1 ], IMAGE_BYTES )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            Builtin_BU( @a[ 1 ], IMAGE_BYTES )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_QURSG( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            QURSG( @a[ 1 ], 0x4F )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            Builtin_QURSG( @a[ 1 ], 0x4F )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_CA( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            CA( a[ 2 ], @a[ 1 ], 0x1E, 0x4F )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            Builtin_CA( a[ 2 ], @a[ 1 ], 0x1E, 0x4F )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_ZEXTRACTS( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            ZEXTRACTS( @a[ 2 ], a[ 1 ], IMAGE_BYTES / 2 )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            Builtin_ZEXTRACTS( @a[ 2 ], a[ 1 ], IMAGE_BYTES / 2 )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_ZSCRTEXT( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            ZSCRTEXT( @a[ 1 ], a[ 2 ], IMAGE_BYTES / 2 )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            Builtin_ZSCRTEXT( @a[ 1 ], a[ 2 ], IMAGE_BYTES / 2 )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_ZSCRSAY( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            ZSCRSAY( 0x1E, 0, 0, a[ 2 ], @a[ 1 ] )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            Builtin_ZSCRSAY( 0x1E, 0, 0, a[ 2 ], @a[ 1 ] )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_BS( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            BS( 0, ROWS - 1, 0, COLUMNS - 1, @a[ 1 ], a[ 2 ], @a[ 3 ], a[ 4 ] )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            Builtin_BS( 0, ROWS - 1, 0, COLUMNS - 1, @a[ 1 ], a[ 2 ], @a[ 3 ], a[ 4 ] )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_BL( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            BL( @a[ 1 ], ROW_BYTES, a[ 2 ], 0, 0, ROWS - 1, COLUMNS - 1, a[ 3 ] )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            Builtin_BL( @a[ 1 ], ROW_BYTES, a[ 2 ], 0, 0, ROWS - 1, COLUMNS - 1, a[ 3 ] )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_ZSCRFRAME( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            ZSCRFRAME( ROWS, COLUMNS, @a[ 1 ] )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            Builtin_ZSCRFRAME( ROWS, COLUMNS, @a[ 1 ] )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_SETGLIST( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            SETGLIST( @a[ 1 ], 200, 0x70 )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            Builtin_SETGLIST( @a[ 1 ], 200, 0x70 )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_ZCCOMBOS( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            ZCCOMBOS( @a[ 1 ] )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            Builtin_ZCCOMBOS( @a[ 1 ] )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_ZCALCGRAPH( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            a[ 2 ] := ZCALCGRAPH( a[ 1 ] )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            a[ 2 ] := Builtin_ZCALCGRAPH( a[ 1 ] )
         NEXT
      NEXT
   ENDIF

   RETURN

/* Removal edits the text in place, so each call starts from a copy of the original: through
 * the library the copy is made when the adapter makes the shared string writable; without it,
 * the result is a new string. Both ways allocate and fill one 64 KiB string a call. */
STATIC PROCEDURE Run_ZSTRRCHAR( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            a[ 2 ] := a[ 1 ]
            ZSTRRCHAR( @a[ 2 ], Asc( "^" ), 3 )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            a[ 2 ] := a[ 1 ]
            Builtin_ZSTRRCHAR( @a[ 2 ], Asc( "^" ), 3 )
         NEXT
      NEXT
   ENDIF

   RETURN

STATIC PROCEDURE Run_ZSTRRSTR( lLibrary, aSets, nTimes )

   LOCAL n, a, nSets := Len( aSets )

   IF lLibrary
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            a[ 2 ] := a[ 1 ]
            ZSTRRSTR( @a[ 2 ], Asc( "<" ), Asc( "<" ) )
         NEXT
      NEXT
   ELSE
      FOR n := 1 TO nTimes / nSets
         FOR EACH a IN aSets
            a[ 2 ] := a[ 1 ]
            Builtin_ZSTRRSTR( @a[ 2 ], Asc( "<" ), Asc( "<" ) )
         NEXT
      NEXT
   ENDIF

   RETURN

/* -------------------------------------------------------------------------------------------
 * The same jobs without the library. CharOdd and CharEven split an image into its characters
 * and its attributes, CharMix joins them again; hb_StrReplace translates bytes by a table;
 * CharAnd and CharOr keep or set bytes through a mask. */

/* Every attribute byte: the characters beside one attribute, repeated. */
STATIC PROCEDURE Builtin_BT( cImage, nAttribute, nCount )

   HB_SYMBOL_UNUSED( nCount )  /* the whole image */
   cImage := CharMix( CharOdd( cImage ), Chr( nAttribute ) )

   RETURN

/* The attributes translated by the pairs; the first pair of a from value wins. */
STATIC PROCEDURE Builtin_SSWITCH( cImage, nFrom1, nTo1, nFrom2, nTo2, nFrom3, nTo3, nFrom4, nTo4, nFrom5, nTo5, nFrom6, nTo6 )

   cImage := CharMix( CharOdd( cImage ), hb_StrReplace( CharEven( cImage ), ;
      Chr( nFrom1 ) + Chr( nFrom2 ) + Chr( nFrom3 ) + Chr( nFrom4 ) + Chr( nFrom5 ) + Chr( nFrom6 ), ;
      Chr( nTo1 ) + Chr( nTo2 ) + Chr( nTo3 ) + Chr( nTo4 ) + Chr( nTo5 ) + Chr( nTo6 ) ) )

   RETURN

/* The characters translated from double lines to single ones. */
STATIC PROCEDURE Builtin_BU( cImage, nCount )

   HB_SYMBOL_UNUSED( nCount )  /* the whole image */
   cImage := CharMix( hb_StrReplace( CharOdd( cImage ), s_cDoubles, s_cSingles ), CharEven( cImage ) )

   RETURN

/* Attributes kept under text characters and set under graphics: two masks from the characters. */
STATIC PROCEDURE Builtin_QURSG( cImage, nAttribute )

   LOCAL cCharacters := CharOdd( cImage )
   LOCAL cKeep := hb_StrReplace( cCharacters, s_cAll, s_cTextKeep )
   LOCAL cSet := hb_StrReplace( cCharacters, s_cAll, Replicate( Chr( 0 ), 128 ) + Replicate( Chr( nAttribute ), 128 ) )

   cImage := CharMix( cCharacters, CharOr( CharAnd( CharEven( cImage ), cKeep ), cSet ) )

   RETURN

/* The text beside its attributes, translated from the text by a table. */
STATIC PROCEDURE Builtin_CA( cText, cImage, nText, nGraphics )

   cImage := CharMix( cText, hb_StrReplace( cText, s_cAll, Replicate( Chr( nText ), 128 ) + Replicate( Chr( nGraphics ), 128 ) ) ) + ;
      SubStr( cImage, 2 * Len( cText ) + 1 )

   RETURN

STATIC PROCEDURE Builtin_ZEXTRACTS( cText, cImage, nCount )

   cText := CharOdd( Left( cImage, 2 * nCount ) ) + SubStr( cText, nCount + 1 )

   RETURN

STATIC PROCEDURE Builtin_ZSCRTEXT( cImage, cText, nCount )

   cImage := CharMix( Left( cText, nCount ), CharEven( cImage ) ) + SubStr( cImage, 2 * nCount + 1 )

   RETURN

/* The text at its place; under text characters the attribute, under graphics the cell's own. */
STATIC PROCEDURE Builtin_ZSCRSAY( nAttribute, nRow, nColumn, cText, cImage )

   LOCAL nAt := 160 * nRow + 2 * nColumn, nLength := 2 * Len( cText )
   LOCAL cKeep := hb_StrReplace( cText, s_cAll, s_cGraphicsKeep )
   LOCAL cSet := hb_StrReplace( cText, s_cAll, Replicate( Chr( nAttribute ), 128 ) + Replicate( Chr( 0 ), 128 ) )

   cImage := Left( cImage, nAt ) + ;
      CharMix( cText, CharOr( CharAnd( CharEven( SubStr( cImage, nAt + 1, nLength ) ), cKeep ), cSet ) ) + ;
      SubStr( cImage, nAt + nLength + 1 )

   RETURN

/* The row template completed, then the image built from its rows: the top edge, the template
 * repeated, the bottom edge. The corners keep the image's attributes. */
STATIC PROCEDURE Builtin_BS( nTop, nBottom, nLeft, nRight, cImage, cEdge, cTemplate, cCorners )

   LOCAL nRows := nBottom - nTop + 1, nRowBytes := 2 * ( nRight - nLeft ) + 2
   LOCAL cRun := Left( cEdge, nRowBytes - 4 )

   cTemplate := CharMix( Left( cTemplate, 1 ) + Space( nRowBytes / 2 - 2 ) + SubStr( cCorners, 4, 1 ), ;
      CharEven( Left( cTemplate, nRowBytes ) ) ) + SubStr( cTemplate, nRowBytes + 1 )
   cImage := ( Left( cCorners, 1 ) + SubStr( cImage, 2, 1 ) + cRun + SubStr( cCorners, 3, 1 ) + SubStr( cImage, nRowBytes, 1 ) ) + ;
      Replicate( Left( cTemplate, nRowBytes ), nRows - 2 ) + ;
      ( SubStr( cCorners, 6, 1 ) + SubStr( cImage, ( nRows - 1 ) * nRowBytes + 2, 1 ) + cRun + ;
      SubStr( cCorners, 5, 1 ) + SubStr( cImage, nRows * nRowBytes, 1 ) ) + ;
      SubStr( cImage, nRows * nRowBytes + 1 )

   RETURN

/* A double frame in the source's first attribute around the source's inside. A row's right
 * side and the next row's left side are one piece: two appends a row. */
STATIC PROCEDURE Builtin_BL( cResult, nRowBytes, cSource, nTop, nLeft, nBottom, nRight, cBase )

   LOCAL cAttribute := SubStr( cSource, 2, 1 ), cSide := Chr( 0xBA ) + cAttribute
   LOCAL cSides := cSide + cSide, cEdge := Replicate( Chr( 0xCD ) + cAttribute, nRight - nLeft - 1 ), nRow

   HB_SYMBOL_UNUSED( cBase )  /* the frame covers the whole image */
   cResult := Chr( 0xC9 ) + cAttribute + cEdge + Chr( 0xBB ) + cAttribute
   IF nBottom - nTop > 1
      cResult += cSide
      FOR nRow := nTop + 1 TO nBottom - 1
         cResult += SubStr( cSource, nRow * nRowBytes + 3, nRowBytes - 4 )
         cResult += iif( nRow < nBottom - 1, cSides, cSide )
      NEXT
   ENDIF
   cResult += Chr( 0xC8 ) + cAttribute + cEdge + Chr( 0xBC ) + cAttribute

   RETURN

/* A double frame in yellow on cyan along the image's outer cells, built as BL's. */
STATIC PROCEDURE Builtin_ZSCRFRAME( nRows, nColumns, cImage )

   LOCAL cAttribute := Chr( 0x3E ), cSide := Chr( 0xBA ) + cAttribute, nRowBytes := 2 * nColumns
   LOCAL cSides := cSide + cSide, cEdge := Replicate( Chr( 0xCD ) + cAttribute, nColumns - 2 ), nRow
   LOCAL cFramed := Chr( 0xC9 ) + cAttribute + cEdge + Chr( 0xBB ) + cAttribute

   IF nRows > 2
      cFramed += cSide
      FOR nRow := 1 TO nRows - 2
         cFramed += SubStr( cImage, nRow * nRowBytes + 3, nRowBytes - 4 )
         cFramed += iif( nRow < nRows - 2, cSides, cSide )
      NEXT
   ENDIF
   cImage := cFramed + Chr( 0xC8 ) + cAttribute + cEdge + Chr( 0xBC ) + cAttribute

   RETURN

/* The strip's first 75 cells rebuilt: the 38 slot characters between the odd cells' characters,
 * the highlight in slot 18's attribute. For current codes 0 to 255. */
STATIC PROCEDURE Builtin_SETGLIST( cImage, nCurrent, nAttribute )

   LOCAL cStrip := Left( cImage, 150 ), cCharacters := CharOdd( cStrip )

   cCharacters := Left( CharMix( SubStr( s_cStrip, nCurrent + 1, 38 ), CharEven( cCharacters ) ), 75 )
   cImage := CharMix( cCharacters, Stuff( CharEven( cStrip ), 37, 1, Chr( nAttribute ) ) ) + SubStr( cImage, 151 )

   RETURN

/* The chart's 768 bytes through a mask that keeps the bytes between the squares. */
STATIC PROCEDURE Builtin_ZCCOMBOS( cImage )

   cImage := CharOr( CharAnd( Left( cImage, 768 ), s_cChartKeep ), s_cChartSquares ) + SubStr( cImage, 769 )

   RETURN

/* The stroke digit of each neighbour, looked up by its character. */
STATIC FUNCTION Builtin_ZCALCGRAPH( cImage )
   RETURN s_aUp[ hb_BPeek( cImage, 3 ) + 1 ] + s_aRight[ hb_BPeek( cImage, 11 ) + 1 ] + ;
      s_aDown[ hb_BPeek( cImage, 15 ) + 1 ] + s_aLeft[ hb_BPeek( cImage, 7 ) + 1 ]

/* The pieces between the occurrences, each occurrence with the nCount characters after it left
 * out, then spaces up to the text's length. */
STATIC PROCEDURE Builtin_ZSTRRCHAR( cText, nCode, nCount )

   LOCAL cCharacter := Chr( nCode ), nFrom := 1, nAt, cKept := ""

   DO WHILE ( nAt := hb_At( cCharacter, cText, nFrom ) ) > 0
      cKept += SubStr( cText, nFrom, nAt - nFrom )
      nFrom := nAt + nCount + 1
   ENDDO
   cKept += SubStr( cText, nFrom )
   cText := cKept + Space( Len( cText ) - Len( cKept ) )

   RETURN

/* The pieces outside the spans from a marker to its next occurrence, then spaces. */
STATIC PROCEDURE Builtin_ZSTRRSTR( cText, nCode1, nCode2 )

   LOCAL cMarker := Chr( nCode1 ) + Chr( nCode2 ), nFrom := 1, nOpen, nClose, cKept := ""

   DO WHILE ( nOpen := hb_At( cMarker, cText, nFrom ) ) > 0 .AND. ( nClose := hb_At( cMarker, cText, nOpen + 2 ) ) > 0
      cKept += SubStr( cText, nFrom, nOpen - nFrom )
      nFrom := nClose + 2
   ENDDO
   cKept += SubStr( cText, nFrom )
   cText := cKept + Space( Len( cText ) - Len( cKept ) )

   RETURN

#pragma BEGINDUMP
#include <time.h>
#include <unistd.h>

#include "hbapi.h"

static HB_MAXINT nanoseconds( clockid_t clock )
{
   struct timespec now;

   clock_gettime( clock, &now );
   return ( HB_MAXINT ) now.tv_sec * 1000000000 + now.tv_nsec;
}

/* BENCH_NS(): a monotonic clock in nanoseconds. */
HB_FUNC( BENCH_NS )
{
   hb_retnint( nanoseconds( CLOCK_MONOTONIC ) );
}

/* BENCH_CPU_NS(): the process's processor time in nanoseconds. */
HB_FUNC( BENCH_CPU_NS )
{
   hb_retnint( nanoseconds( CLOCK_PROCESS_CPUTIME_ID ) );
}

/* BENCH_UNREAD( ... ): takes any arguments, reads none, returns NIL. */
HB_FUNC( BENCH_UNREAD )
{
}

HB_FUNC( BENCH_CPUS )
{
   hb_retni( ( int ) sysconf( _SC_NPROCESSORS_ONLN ) );
}
#pragma ENDDUMP
