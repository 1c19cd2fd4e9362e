/* host.c: host.h over Harbour's extension API, and one Harbour function per routine.
 *
 * A routine's arguments are the items of the Harbour call under way; the adapter is the host of
 * the thread for the length of each call. The strings that a routine writes into (the `writes`
 * of its row in the routine table) are made writable once, as the call starts:
 * a by-reference string through hb_itemGetWriteCL on the variable it refers to, so that the
 * variable changes in place, keeps its length, and no other value that shared its string
 * changes; a by-value string as a private copy, dropped when the call ends, so that the caller
 * never sees it changed. Every other string is handed over as Harbour holds it and only read.
 *
 * It is C, and compiles against the headers of Harbour 3.2 and of xHarbour 1.3 alike: where the
 * two differ, a branch below says how. */
#include <stdint.h>
#include <string.h>

#include <morv/host.h>
#include <morv/routines.h>

#include "core/number.h"
#include "hbapi.h"
#include "hbapigt.h"
#include "hbapiitm.h"
#include "hbgtinfo.ch"
#include "hbinit.h"
#include "hbstack.h"
#include "hbvm.h"

/* The highest argument position that the `writes` column can name. */
#define LAST_WRITABLE 31

typedef struct call_frame {
    char *text[LAST_WRITABLE + 1]; /* writable storage of each written string argument */
    HB_SIZE length[LAST_WRITABLE + 1];
    unsigned copied; /* positions whose storage is a private copy */
} call_frame;

#if defined(HB_TSD_NEW)
/* The frame of the call under way in this thread, in Harbour's thread-specific data. */
static HB_TSD_NEW(current_frame, sizeof(call_frame *), NULL, NULL);

static call_frame **current_slot(void) { return (call_frame **)hb_stackGetTSD(&current_frame); }
#else
/* xHarbour has no thread-specific data for extensions: a thread-local variable. */
#if defined(_MSC_VER)
static __declspec(thread) call_frame *current_frame;
#else
static _Thread_local call_frame *current_frame;
#endif

static call_frame **current_slot(void) { return &current_frame; }
#endif

/* Argument n, its reference resolved; NULL beyond the arguments passed. */
static PHB_ITEM argument(int n) {
    return n >= 1 && n <= hb_pcount() ? hb_param(n, HB_IT_ANY) : NULL;
}

/* The writable storage of argument n, or NULL where the routine only reads it. */
static char *written(int n, HB_SIZE *length) {
    call_frame *frame = *current_slot();
    if (frame == NULL || n < 1 || n > LAST_WRITABLE || frame->text[n] == NULL) return NULL;
    if (length != NULL) *length = frame->length[n];
    return frame->text[n];
}

static int type_flags(PHB_ITEM item) {
    HB_TYPE type = hb_itemType(item);
    if (type & HB_IT_STRING) return (type & HB_IT_MEMOFLAG) ? MORV_MEMO : MORV_CHARACTER;
    if (type & HB_IT_NUMERIC) return MORV_NUMERIC;
    if (type & HB_IT_LOGICAL) return MORV_LOGICAL;
    if (type & HB_IT_DATETIME) return MORV_DATE;
    /* An object is an array to Harbour; to the routines it is a value of no type. */
    if ((type & HB_IT_ARRAY) && !hb_arrayIsObject(item)) return MORV_ARRAY;
    return MORV_NIL; /* NIL, code blocks, hashes, objects, pointers, symbols */
}

static int param_count(void) { return hb_pcount(); }

static int param_type(int n) {
    PHB_ITEM item = argument(n);
    if (item == NULL) return MORV_NIL;
    return type_flags(item) | (HB_ISBYREF(n) ? MORV_BY_REFERENCE : 0);
}

static char *param_string(int n) {
    PHB_ITEM item = argument(n);
    if (item == NULL || !HB_IS_STRING(item)) return NULL;
    char *text = written(n, NULL);
    return text != NULL ? text : (char *)hb_itemGetCPtr(item); /* read only: not written */
}

static size_t param_length(int n) {
    PHB_ITEM item = argument(n);
    if (item == NULL || !HB_IS_STRING(item)) return 0;
    HB_SIZE length;
    return written(n, &length) != NULL ? length : hb_itemGetCLen(item);
}

static int16_t param_int(int n) {
    PHB_ITEM item = argument(n);
    /* A number alone: xHarbour's HB_IS_NUMERIC is true for a date and a one-character string
     * too, which read as 0 here, as in Harbour. */
    if (item == NULL || !HB_IS_NUMBER(item)) return 0;
    /* An integer keeps its exact low 16 bits, even beyond the 53 bits that a double holds. */
    if (HB_IS_NUMINT(item)) return (int16_t)(uint16_t)hb_itemGetNInt(item);
    return morv_low_16_bits(hb_itemGetND(item));
}

static int param_logical(int n) {
    PHB_ITEM item = argument(n);
    return item != NULL && HB_IS_LOGICAL(item) && hb_itemGetL(item) ? 1 : 0;
}

/* A Harbour function returns NIL unless it sets another result. */
static void return_nil(void) {}

static void return_int(int16_t v) { hb_retni(v); }

static void return_string(const char *p) { hb_retc(p != NULL ? p : ""); }

static void return_logical(int v) { hb_retl(v != 0); }

static const morv_host harbour_host = {param_count,   param_type,    param_string, param_length,
                                       param_int,     param_logical, return_nil,   return_int,
                                       return_string, return_logical};

/* The adapter's host operations, for Harbour functions in C that read the arguments of the call
 * under way as the routines do. */
const morv_host *morv_harbour_host(void);
const morv_host *morv_harbour_host(void) { return &harbour_host; }

/* The position of each routine in the routine table, which is that of routines.def. */
enum {
#define MORV_ROUTINE(xbase_name, c_name, writes) position_##c_name,
#include <morv/routines.def>
#undef MORV_ROUTINE
};

/* Runs the routine at `position` of the routine table on the arguments of the Harbour call
 * under way, copying the strings that its row marks as written. */
static void call(int position) {
    const morv_routine *entry = morv_routines(NULL) + position;
    const unsigned writes = entry->writes;
    call_frame frame;
    memset(&frame, 0, sizeof frame);
    const int count = hb_pcount();
    for (int n = 1; n <= count && n <= LAST_WRITABLE; ++n) {
        PHB_ITEM item;
        if ((writes & MORV_ARG(n)) == 0 || !HB_IS_STRING(item = hb_param(n, HB_IT_ANY))) continue;
        /* Should Harbour refuse a by-reference string its own storage, the routine works on a
         * private copy, as for a by-value string: it never writes into storage it was not given. */
        if (!HB_ISBYREF(n) || !hb_itemGetWriteCL(item, &frame.text[n], &frame.length[n])) {
            /* The string and the NUL behind it. */
            frame.length[n] = hb_itemGetCLen(item);
            frame.text[n] = (char *)memcpy(hb_xgrab(frame.length[n] + 1), hb_itemGetCPtr(item),
                                           frame.length[n] + 1);
            frame.copied |= MORV_ARG(n);
        }
    }

    call_frame **slot = current_slot();
    call_frame *outer = *slot;
    *slot = &frame;
    const morv_host *outer_host = morv_set_host(&harbour_host);
    entry->fn();
    morv_set_host(outer_host);
    *slot = outer;

    for (int n = 1; n <= LAST_WRITABLE; ++n)
        if (frame.copied & MORV_ARG(n)) hb_xfree(frame.text[n]);
}

/* HB_FUN_ZCOLSTRING and the others, each under the name xBase code calls it by. */
#define MORV_ROUTINE(xbase_name, c_name, writes) \
    HB_FUNC(xbase_name) { call(position_##c_name); }
#include <morv/routines.def>
#undef MORV_ROUTINE

/* Screen images as the routines take them. SaveScreen() and RestScreen() exchange two bytes a
 * cell (a character in the program's code page, an attribute) only where the screen driver's
 * compatible buffer is on: GTCGI, GTSTD, GTWIN and GTWVT start with it on, GTTRM, GTXWC, GTCRS
 * and GTSLN with it off (four bytes a cell: a UTF-16 character, a colour and a flag byte). A
 * program that links the library has it on from the start, on whichever driver, so that the
 * images handed to the routines are theirs; one that wants the driver's own format back calls
 * hb_gtInfo( HB_GTI_COMPATBUFFER, .F. ). The hook runs as the program starts, after the driver
 * is up and before any INIT PROCEDURE and Main(). */
static void compatible_screen_buffer(void *cargo) {
    HB_SYMBOL_UNUSED(cargo);
    HB_GT_INFO info;
    memset(&info, 0, sizeof info);
    info.pNewVal = hb_itemPutL(NULL, HB_TRUE);
    hb_gtInfo(HB_GTI_COMPATBUFFER, &info);
    hb_itemRelease(info.pNewVal);
    if (info.pResult != NULL) hb_itemRelease(info.pResult);
}

HB_CALL_ON_STARTUP_BEGIN(_morv_screen_buffer_init_)
hb_vmAtInit(compatible_screen_buffer, NULL);
HB_CALL_ON_STARTUP_END(_morv_screen_buffer_init_)

#if defined(HB_PRAGMA_STARTUP)
#pragma startup _morv_screen_buffer_init_
#elif defined(HB_DATASEG_STARTUP)
#define HB_DATASEG_BODY HB_DATASEG_FUNC(_morv_screen_buffer_init_)
#include "hbiniseg.h"
#endif
