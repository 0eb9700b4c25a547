// The few functions of libpulse that the player uses, taken from the library
// when the first cue needs them, as SDL's are: a machine without the library
// still runs the game, on SDL's drivers.
#pragma once

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <string>

namespace vorlek {

#define VORLEK_PULSE_FUNCTIONS(X)                                                                   \
    X(pa_threaded_mainloop_new) X(pa_threaded_mainloop_free) X(pa_threaded_mainloop_start)         \
    X(pa_threaded_mainloop_stop) X(pa_threaded_mainloop_lock) X(pa_threaded_mainloop_unlock)       \
    X(pa_threaded_mainloop_get_api)                                                                 \
    X(pa_threaded_mainloop_set_name) X(pa_context_new) X(pa_context_set_state_callback)            \
    X(pa_context_connect) X(pa_context_get_state) X(pa_context_disconnect) X(pa_context_unref)     \
    X(pa_context_errno) X(pa_context_get_server_info) X(pa_stream_new) X(pa_stream_set_state_callback) \
    X(pa_stream_connect_playback) X(pa_stream_get_state) X(pa_stream_write) X(pa_stream_cork)      \
    X(pa_stream_set_underflow_callback)                                                             \
    X(pa_stream_flush) X(pa_stream_drain) X(pa_stream_disconnect) X(pa_stream_unref)               \
    X(pa_operation_unref) X(pa_operation_cancel) X(pa_operation_get_state) X(pa_strerror)

struct PulseLibrary {
#define VORLEK_PULSE_POINTER(name) decltype(&::name) name = nullptr;
    VORLEK_PULSE_FUNCTIONS(VORLEK_PULSE_POINTER)
#undef VORLEK_PULSE_POINTER
};

// The library's functions, loaded at the first call; null, with the reason in
// failure, when the library or one of its functions cannot be had.
const PulseLibrary* LoadPulseLibrary(std::string& failure);

}  // namespace vorlek
