// The process-wide streams, all built here in one defined order.  They are
// constructed before every ordinary static object of the program (so suite
// registrations may already write messages) and, in reverse, destroyed after
// them: the tracer first, then the tables, the message stream, and last the
// standard input and output wrappers that the streams write through.
#include "support/bqCStream.h"
#include "support/bqIStream.h"
#include "support/bqOStream.h"
#include "support/bqTrace.h"

#define BQ_STREAM_INIT __attribute__((init_priority(200)))

BQ_STREAM_INIT o_stream c_out(stdout);
BQ_STREAM_INIT i_stream c_in(stdin);
BQ_STREAM_INIT bqOStream g_ostrm;
BQ_STREAM_INIT bqCStream g_cstrm;
BQ_STREAM_INIT bqCStream g_qstrm;
BQ_STREAM_INIT bqUStream g_ustrm;
BQ_STREAM_INIT bqTrace g_trace;

// Parameter input stream: g_istrm is defined here, after the streams above.
BQ_STREAM_INIT bqIStream g_istrm;
