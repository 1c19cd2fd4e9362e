/* host.c: host.h over Harbour's extension API, and one Harbour function per routine.
 *
 * A routine's arguments are the items of the Harbour call under way, each described once as the
 * call starts by its record (<morv/host.h>), which the routine reads as data; the adapter is the
 * host of the thread for the length of each call. The strings that a routine writes into (the `writes`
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

/* The highest argument position that the `writes` column can name, and the most arguments whose
 * records a call hands over. */
#define LAST_WRITABLE 31

/* What the routine of the call under way reads its arguments from: each argument's record, made
 * as the call starts, which the routine reads as data (morv_set_call) and the operations below
 * read too. A call of more arguments than LAST_WRITABLE is read through the operations alone,
 * which find the first LAST_WRITABLE in their records and the others in their items. */
typedef struct call_frame {
    int count;                      /* arguments passed */
    int recorded;                   /* positions 1 to recorded have their record */
    morv_arg record[LAST_WRITABLE]; /* argument n at n - 1 */
    unsigned copied;                /* positions whose string is a private copy, freed at the end */
} call_frame;

/* The frame of the call under way in this thread: NULL where no routine runs, as when a
 * Harbour function in C reads its own arguments through the adapter's host. A thread-local
 * variable, one load where Harbour's thread-specific data costs a call. */
#if defined(_MSC_VER)
static __declspec(thread) call_frame *current_frame;
#else
static _Thread_local call_frame *current_frame;
#endif

/* The type flags of an item that is no string, number or logical. */
static int other_type(PHB_ITEM item, HB_TYPE type) {
    if (type & HB_IT_DATETIME) return MORV_DATE;
    /* An object is an array to Harbour; to the routines it is a value of no type. */
    if ((type & HB_IT_ARRAY) && !hb_arrayIsObject(item)) return MORV_ARRAY;
    return MORV_NIL; /* NIL, code blocks, hashes, objects, pointers, symbols */
}

/* The record of an argument's item, its reference resolved, into *a: a string as Harbour holds
 * it, to be read only. The item's type is read once; the tests below are those of HB_IS_STRING,
 * HB_IS_NUMBER and HB_IS_LOGICAL. A number alone is a number: xHarbour's HB_IS_NUMERIC is true
 * for a date and a one-character string too, which read as 0 here, as in Harbour. */
static _HB_INLINE_ void describe(PHB_ITEM item, int by_reference, morv_arg *a) {
    const HB_TYPE type = HB_ITEM_TYPE(item);
    a->string = NULL;
    a->length = 0;
    a->number = 0;
    a->logical = 0;
    if (type & HB_IT_STRING) {
        a->type = (type & HB_IT_MEMOFLAG) ? MORV_MEMO : MORV_CHARACTER;
        a->string = (char *)hb_itemGetCPtr(item);
        a->length = hb_itemGetCLen(item);
    } else if (type & HB_IT_NUMERIC) {
        a->type = MORV_NUMERIC;
        /* An integer keeps its exact low 16 bits, even beyond the 53 bits that a double holds. */
        a->number = (type & HB_IT_NUMINT) ? (int16_t)(uint16_t)hb_itemGetNInt(item)
                                          : morv_low_16_bits(hb_itemGetND(item));
    } else if (type & HB_IT_LOGICAL) {
        a->type = MORV_LOGICAL;
        a->logical = hb_itemGetL(item) ? 1 : 0;
    } else {
        a->type = other_type(item, type);
    }
    if (by_reference) a->type |= MORV_BY_REFERENCE;
}

/* The record of argument n: the call's, or made from its item where the call has none; a
 * position beyond the arguments passed is NIL. */
static morv_arg argument(int n) {
    const call_frame *frame = current_frame;
    if (frame != NULL && n >= 1 && n <= frame->recorded) return frame->record[n - 1];
    morv_arg a;
    memset(&a, 0, sizeof a);
    PHB_ITEM item = n >= 1 && n <= hb_pcount() ? hb_param(n, HB_IT_ANY) : NULL;
    if (item != NULL) describe(item, HB_ISBYREF(n), &a);
    return a;
}

static int param_count(void) {
    const call_frame *frame = current_frame;
    return frame != NULL ? frame->count : hb_pcount();
}

static int param_type(int n) { return argument(n).type; }

static char *param_string(int n) { return argument(n).string; }

static size_t param_length(int n) { return argument(n).length; }

static int16_t param_int(int n) { return argument(n).number; }

static int param_logical(int n) { return argument(n).logical; }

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
 * under way, copying the strings that its row marks as written. Each argument's record is made
 * once here, so that the routine reads an argument with a load. */
static void call(int position) {
    const morv_routine *entry = morv_routines(NULL) + position;
    const unsigned writes = entry->writes;
    call_frame frame;
    frame.count = hb_pcount();
    frame.recorded = frame.count <= LAST_WRITABLE ? frame.count : LAST_WRITABLE;
    frame.copied = 0;
    for (int n = 1; n <= frame.recorded; ++n) {
        PHB_ITEM item = hb_stackItemFromBase(n);
        /* As hb_param and hb_parinfo do: a reference resolved, and remembered. */
        const int by_reference = (HB_ITEM_TYPE(item) & HB_IT_BYREF) != 0;
        if (by_reference) item = hb_itemUnRef(item);
        morv_arg *a = &frame.record[n - 1];
        describe(item, by_reference, a);
        if ((writes & MORV_ARG(n)) == 0 || (a->type & MORV_CHARACTER) == 0) continue;
        /* Should Harbour refuse a by-reference string its own storage, the routine works on a
         * private copy, as for a by-value string: it never writes into storage it was not given. */
        char *own;
        HB_SIZE length;
        if (by_reference && hb_itemGetWriteCL(item, &own, &length)) {
            a->string = own;
            a->length = length;
        } else {
            /* The string and the NUL behind it. */
            a->string = (char *)memcpy(hb_xgrab(a->length + 1), a->string, a->length + 1);
            frame.copied |= MORV_ARG(n);
        }
    }

    call_frame *outer = current_frame;
    current_frame = &frame;
    const morv_call registered =
        MORV_CALL(&harbour_host, frame.recorded == frame.count ? frame.record : NULL, frame.count);
    morv_call outer_call;
    morv_set_call(&registered, &outer_call);
    entry->fn();
    morv_set_call(&outer_call, NULL);
    current_frame = outer;

    for (int n = 1; frame.copied != 0; ++n)
        if (frame.copied & MORV_ARG(n)) {
            hb_xfree(frame.record[n - 1].string);
            frame.copied &= ~MORV_ARG(n);
        }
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
