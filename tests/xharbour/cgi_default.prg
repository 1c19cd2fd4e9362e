/* cgi_default.prg: the line driver, CGI, as the default of a Windows test program, which runs
 * piped, without the console that the Windows driver wants. (A module that holds only the
 * REQUEST compiles to nothing: it has a function too.) */

REQUEST HB_GT_CGI_DEFAULT

FUNCTION MorvCgiDefault()
   RETURN NIL
