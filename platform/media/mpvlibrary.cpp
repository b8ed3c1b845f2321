// The libmpv functions the program calls, loaded from the shared library when the first one is
// called instead of when the program starts.
//
// libmpv brings about two hundred shared libraries with it (the codecs, the scripting, the
// subtitle renderer, the sound and video outputs); loading and relocating them took a large
// part of the program's start and of its memory, although most sessions play no film or song.
// The program is therefore not linked with libmpv: these definitions of the functions it uses
// load the library (libmpv.so.N of the client API the program was built with) on the first
// call and forward to it. Without the library, mpv_create() returns null, which the players
// report as a media library that did not start; the other functions are only reached with a
// handle that mpv_create() made.

#include "platform/media/mpvcore.h"

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

#include <QLibrary>

namespace {

using kraeved::mpvcore::lcMedia;

#define KRAEVED_MPV_FUNCTIONS(X)                                                                   \
    X(mpv_error_string)                                                                            \
    X(mpv_create)                                                                                  \
    X(mpv_initialize)                                                                              \
    X(mpv_terminate_destroy)                                                                       \
    X(mpv_free_node_contents)                                                                      \
    X(mpv_set_option_string)                                                                       \
    X(mpv_command)                                                                                 \
    X(mpv_command_ret)                                                                             \
    X(mpv_command_async)                                                                           \
    X(mpv_set_property)                                                                            \
    X(mpv_set_property_string)                                                                     \
    X(mpv_get_property)                                                                            \
    X(mpv_observe_property)                                                                        \
    X(mpv_request_log_messages)                                                                    \
    X(mpv_wait_event)                                                                              \
    X(mpv_set_wakeup_callback)                                                                     \
    X(mpv_render_context_create)                                                                   \
    X(mpv_render_context_set_update_callback)                                                      \
    X(mpv_render_context_update)                                                                   \
    X(mpv_render_context_render)                                                                   \
    X(mpv_render_context_free)                                                                     \
    X(mpv_stream_cb_add_ro)

struct Functions {
#define KRAEVED_MPV_POINTER(name) decltype(&::name) name = nullptr;
    KRAEVED_MPV_FUNCTIONS(KRAEVED_MPV_POINTER)
#undef KRAEVED_MPV_POINTER
    bool complete = false;
};

Functions load()
{
    Functions f;
    // The library of the client API the headers describe (libmpv.so.2 for API 2.x).
    QLibrary library(QStringLiteral("mpv"), int(MPV_CLIENT_API_VERSION >> 16));
    // Kept loaded for the rest of the process: its threads may outlive any one handle.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        qCWarning(lcMedia) << "libmpv cannot be loaded:" << library.errorString();
        return f;
    }
    bool complete = true;
#define KRAEVED_MPV_RESOLVE(name)                                                                  \
    f.name = reinterpret_cast<decltype(f.name)>(library.resolve(#name));                           \
    if (!f.name) {                                                                                 \
        qCWarning(lcMedia) << "libmpv lacks" << #name;                                             \
        complete = false;                                                                          \
    }
    KRAEVED_MPV_FUNCTIONS(KRAEVED_MPV_RESOLVE)
#undef KRAEVED_MPV_RESOLVE
    f.complete = complete;
    return f;
}

// Loaded once, on the first call from any thread.
const Functions &functions()
{
    static const Functions f = load();
    return f;
}

} // namespace

extern "C" {

const char *mpv_error_string(int error)
{
    const Functions &f = functions();
    return f.complete ? f.mpv_error_string(error) : "libmpv is not available";
}

mpv_handle *mpv_create(void)
{
    const Functions &f = functions();
    // Without every function the program calls, no handle is made at all.
    return f.complete ? f.mpv_create() : nullptr;
}

int mpv_initialize(mpv_handle *ctx)
{
    return functions().mpv_initialize(ctx);
}

void mpv_terminate_destroy(mpv_handle *ctx)
{
    functions().mpv_terminate_destroy(ctx);
}

void mpv_free_node_contents(mpv_node *node)
{
    functions().mpv_free_node_contents(node);
}

int mpv_set_option_string(mpv_handle *ctx, const char *name, const char *data)
{
    return functions().mpv_set_option_string(ctx, name, data);
}

int mpv_command(mpv_handle *ctx, const char **args)
{
    return functions().mpv_command(ctx, args);
}

int mpv_command_ret(mpv_handle *ctx, const char **args, mpv_node *result)
{
    return functions().mpv_command_ret(ctx, args, result);
}

int mpv_command_async(mpv_handle *ctx, uint64_t reply_userdata, const char **args)
{
    return functions().mpv_command_async(ctx, reply_userdata, args);
}

int mpv_set_property(mpv_handle *ctx, const char *name, mpv_format format, void *data)
{
    return functions().mpv_set_property(ctx, name, format, data);
}

int mpv_set_property_string(mpv_handle *ctx, const char *name, const char *data)
{
    return functions().mpv_set_property_string(ctx, name, data);
}

int mpv_get_property(mpv_handle *ctx, const char *name, mpv_format format, void *data)
{
    return functions().mpv_get_property(ctx, name, format, data);
}

int mpv_observe_property(mpv_handle *mpv, uint64_t reply_userdata, const char *name,
                         mpv_format format)
{
    return functions().mpv_observe_property(mpv, reply_userdata, name, format);
}

int mpv_request_log_messages(mpv_handle *ctx, const char *min_level)
{
    return functions().mpv_request_log_messages(ctx, min_level);
}

mpv_event *mpv_wait_event(mpv_handle *ctx, double timeout)
{
    return functions().mpv_wait_event(ctx, timeout);
}

void mpv_set_wakeup_callback(mpv_handle *ctx, void (*cb)(void *d), void *d)
{
    functions().mpv_set_wakeup_callback(ctx, cb, d);
}

int mpv_render_context_create(mpv_render_context **res, mpv_handle *mpv, mpv_render_param *params)
{
    return functions().mpv_render_context_create(res, mpv, params);
}

void mpv_render_context_set_update_callback(mpv_render_context *ctx, mpv_render_update_fn callback,
                                            void *callback_ctx)
{
    functions().mpv_render_context_set_update_callback(ctx, callback, callback_ctx);
}

uint64_t mpv_render_context_update(mpv_render_context *ctx)
{
    return functions().mpv_render_context_update(ctx);
}

int mpv_render_context_render(mpv_render_context *ctx, mpv_render_param *params)
{
    return functions().mpv_render_context_render(ctx, params);
}

void mpv_render_context_free(mpv_render_context *ctx)
{
    functions().mpv_render_context_free(ctx);
}

int mpv_stream_cb_add_ro(mpv_handle *ctx, const char *protocol, void *user_data,
                         mpv_stream_cb_open_ro_fn open_fn)
{
    return functions().mpv_stream_cb_add_ro(ctx, protocol, user_data, open_fn);
}

} // extern "C"
