// The runtime's ways out to other programs: starting a program or the application that owns a
// document, finding a script-relative file, downloading a URL through curl.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrn {

class TMemoryStream;

// Folder of the running program with its trailing "/"; set at run start, empty before.
extern std::string APPPATH;

// Handle of the application's main window as extensions receive it; 0 until the user
// interface registers it with set_app_handle.
uint64_t APPHANDLE();
void set_app_handle(uint64_t handle);

// The name made absolute when it exists as a file, else APPPATH + name when that exists, else
// the name unchanged.
std::string SCRIPTPATH(const std::string& file_name);

// Starts a program (an executable file, or a bare name found along PATH) with the parameter
// text split into arguments, or hands anything else (documents, folders, URLs) to xdg-open.
// Operation word, show state and priority have no effect here. Returns the exit code when
// waiting, 0 when started without waiting, -1 when nothing could be started.
int32_t SHELLEXEC(const std::string& operation, const std::string& file,
                  const std::string& parameters, const std::string& folder, int32_t show_state,
                  bool wait, int32_t priority);

// The argument split of SHELLEXEC: blanks, tabs, CR and LF separate except inside a section
// quoted with " or '; an argument wholly wrapped in one quote character loses that pair;
// empty arguments are dropped.
std::vector<std::string> split_parameters(const std::string& text);

// Fetches url over HTTP or HTTPS into body (emptied first); the URL is never read as a curl
// option or glob, and redirects may not leave HTTP(S). True when curl succeeded and at
// least one byte arrived; a failed transfer may leave a partial body.
bool LOADURLCROSSOS(const std::string& url, std::string& body);
// The same with the body capped at max_bytes: a larger one stops the transfer, leaves body
// empty and answers false.
bool LOADURLCROSSOS(const std::string& url, std::string& body, uint64_t max_bytes);
// The same into a memory stream, left at position 0 with what arrived.
bool LOADURLCROSSOS(const std::string& url, TMemoryStream& stream);

}  // namespace zrn
