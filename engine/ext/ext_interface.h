// The binary interface between the runtime and an extension library. An extension exports, with
// C linkage and these exact names:
//
//   const char* Init(uintptr_t app_handle, ExtPostEventProc post, const char* key_string,
//                    int32_t* mp, int32_t* bs);
//   int32_t     CommandProc(const char* block);
//   const char* FuncProc(const char* block);
//   int32_t     StatProc(void);
//
// Init runs once, right after the library is loaded: it keeps `post` for later events, writes
// the number of parameters it wants in every command block into *mp and a buffer size into *bs,
// and returns its name list: items separated by "|" (empty items ignored); "*" + message number
// + "." + event name (+ "!" for a handled message) hooks a window message; "~" + type names a
// dialog element type; any other item is a command or @function name. A list holding any "|"
// asks for block form 2, where command and function blocks start with the called name.
//
// A block is a run of texts, each followed by one NUL, and one more NUL after the last.
// Status values: 0 success, negative failure (the script's OK becomes false), positive an error
// number for the script's error handling. Texts an extension returns stay its own; the runtime
// copies them before its next call into the extension. Texts the runtime passes are valid only
// during the call. `post` may be called from any thread; it copies its text at once.
//
// Every entry point is called on the runtime's main thread.
#pragma once

#include <cstdint>

extern "C" {

typedef void (*ExtPostEventProc)(const char* text);
typedef const char* (*ExtInitProc)(uintptr_t app_handle, ExtPostEventProc post,
                                   const char* key_string, int32_t* mp, int32_t* bs);
typedef int32_t (*ExtCommandProc)(const char* block);
typedef const char* (*ExtFuncProc)(const char* block);
typedef int32_t (*ExtStatProc)(void);

}  // extern "C"

namespace zrn {

inline constexpr const char* kExtInitName = "Init";
inline constexpr const char* kExtCommandProcName = "CommandProc";
inline constexpr const char* kExtFuncProcName = "FuncProc";
inline constexpr const char* kExtStatProcName = "StatProc";

inline constexpr int32_t kExtStatusOk = 0;

}  // namespace zrn
