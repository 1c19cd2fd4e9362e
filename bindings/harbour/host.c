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

/* The highest argument position that the `writes` column can name, and the last whose item
 * a call keeps at hand. */
#define LAST_WRITABLE 31

/* What the routine of the call under way reads its arguments from. Only the first `cached`
 * entries of `item` are set, and `text` and `length` only at the positions in `written`: a call
 * fills what its arguments use and clears nothing else. */
typedef struct call_frame {
    int count;                        /* arguments passed */
    int cached;                       /* positions 1 to cached have their item in `item` */
    PHB_ITEM item[LAST_WRITABLE + 1]; /* each argument, its reference resolved */
    unsigned by_reference;            /* positions passed by reference */
    unsigned written;                 /* positions whose writable storage is in `text` */
    unsigned copied;                  /* of those, the ones whose storage is a private copy */
    char *text[LAST_WRITABLE + 1];
    HB_SIZE length[LAST_WRITABLE + 1];
} call_frame;

/* The frame of the call under way in this thread: NULL where no routine runs, as when a
 * Harbour function in C reads its own arguments through the adapter's host. A thread-local
 * variable, one load where Harbour's thread-specific data costs a call. */
#if defined(_MSC_VER)
static __declspec(thread) call_frame *current_frame;
#else
static _Thread_local call_frame *current_frame;
#endif

/* Argument n, its reference resolved; NULL beyond the arguments passed. */
static PHB_ITEM argument(int n) {
    const call_frame *frame = current_frame;
    if (frame != NULL && n >= 1 && n <= frame->cached) return frame->item[n];
    return n >= 1 && n <= hb_pcount() ? hb_param(n, HB_IT_ANY) : NULL;
}

/* Whether argument n, within those passed, is passed by reference. */
static int by_reference(int n) {
    const call_frame *frame = current_frame;
    if (frame != NULL && n >= 1 && n <= frame->cached) return (frame->by_reference >> n) & 1u;
    return HB_ISBYREF(n) ? 1 : 0;
}

/* The writable storage of argument n, or NULL where the routine only reads it. */
static char *written(int n, HB_SIZE *length) {
    const call_frame *frame = current_frame;
    if (frame == NULL || n < 1 || n > LAST_WRITABLE || (frame->written & MORV_ARG(n)) == 0)
        return NULL;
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

static int param_count(void) {
    const call_frame *frame = current_frame;
    return frame != NULL ? frame->count : hb_pcount();
}

static int param_type(int n) {
    PHB_ITEM item = argument(n);
    if (item == NULL) return MORV_NIL;
    return type_flags(item) | (by_reference(n) ? MORV_BY_REFERENCE : 0);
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
 * under way, copying the strings that its row marks as written. Each argument's item and
 * whether it came by reference are looked up once here, so that the routine reads an argument
 * with a load; positions beyond LAST_WRITABLE are looked up as they are read. */
static void call(int position) {
    const morv_routine *entry = morv_routines(NULL) + position;
    const unsigned writes = entry->writes;
    call_frame frame;
    frame.count = hb_pcount();
    frame.cached = frame.count < LAST_WRITABLE ? frame.count : LAST_WRITABLE;
    frame.by_reference = frame.written = frame.copied = 0;
    for (int n = 1; n <= frame.cached; ++n) {
        PHB_ITEM item = hb_stackItemFromBase(n);
        /* As hb_param and hb_parinfo do: a reference resolved, and remembered. */
        if (HB_ITEM_TYPE(item) & HB_IT_BYREF) {
            frame.by_reference |= MORV_ARG(n);
            item = hb_itemUnRef(item);
        }
        frame.item[n] = item;
        if ((writes & MORV_ARG(n)) == 0 || !HB_IS_STRING(item)) continue;
        frame.written |= MORV_ARG(n);
        /* Should Harbour refuse a by-reference string its own storage, the routine works on a
         * private copy, as for a by-value string: it never writes into storage it was not given. */
        if ((frame.by_reference & MORV_ARG(n)) == 0 ||
            !hb_itemGetWriteCL(item, &frame.text[n], &frame.length[n])) {
            /* The string and the NUL behind it. */
            frame.length[n] = hb_itemGetCLen(item);
            frame.text[n] = (char *)memcpy(hb_xgrab(frame.length[n] + 1), hb_itemGetCPtr(item),
                                           frame.length[n] + 1);
            frame.copied |= MORV_ARG(n);
        }
    }

    call_frame *outer = current_frame;
    current_frame = &frame;
    const morv_host *outer_host = morv_set_host(&harbour_host);
    entry->fn();
    morv_set_host(outer_host);
    current_frame = outer;

    for (int n = 1; frame.copied != 0; ++n)
        if (frame.copied & MORV_ARG(n)) {
            hb_xfree(frame.text[n]);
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
