/* forms.prg: the forms of the kernels that the Harbour library holds, and the one that runs,
 * through the library's own C functions: the library holds every form its compiler makes
 * (MORV_EXPECTED_FORMS, from CMake), and runs the one MORV_FORM names where the processor
 * runs it. */

#include "forms.ch"

PROCEDURE Main()

   LOCAL cHeld := FormsHeld(), cRun := FormRun(), cNamed := GetEnv( "MORV_FORM" )

   OutStd( "forms: " + cHeld + " (running " + cRun + ")" + hb_eol() )
   Check( "the library holds every form its compiler makes", cHeld, MORV_EXPECTED_FORMS )
   Check( "the form that runs is one it holds", ( " " + cRun + " " ) $ ( " " + cHeld + " " ), .T. )
   IF ! Empty( cNamed ) .AND. cNamed $ FormsRunHere()
      Check( "the form named in MORV_FORM runs", cRun, cNamed )
   ENDIF

   RETURN

#pragma BEGINDUMP
#include <hbapi.h>

#ifdef __cplusplus
extern "C" {
#endif
const char *morv_built_forms( void );
const char *morv_running_form( void );
#ifdef __cplusplus
}
#endif

HB_FUNC( FORMSHELD ) { hb_retc( morv_built_forms() ); }
HB_FUNC( FORMRUN ) { hb_retc( morv_running_form() ); }

/* The forms this processor runs, as the library names them. */
HB_FUNC( FORMSRUNHERE )
{
#if defined( __GNUC__ ) && ( defined( __x86_64__ ) || defined( __i386__ ) )
   __builtin_cpu_init();
   if( __builtin_cpu_supports( "avx512bw" ) && __builtin_cpu_supports( "avx512vbmi" ) )
      hb_retc( "baseline ssse3 avx2 avx512" );
   else if( __builtin_cpu_supports( "avx2" ) )
      hb_retc( "baseline ssse3 avx2" );
   else if( __builtin_cpu_supports( "ssse3" ) )
      hb_retc( "baseline ssse3" );
   else
      hb_retc( "baseline" );
#else
   hb_retc( "baseline" );
#endif
}
#pragma ENDDUMP
