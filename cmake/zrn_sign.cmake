# Extension signing. PLGPUB, the key extensions must be signed with, is a build setting:
#   ZRN_PLUGIN_PUBKEY  64 hex digits; when empty the build makes its own key pair in the build
#                      folder (zrn_plugin_key/plugin_signing.key, never committed) and embeds it.
#   ZRN_PLUGIN_SECKEY  the zrnsign key file that signs when ZRN_PLUGIN_PUBKEY is given.
# The library zrn_plugin_key holds PLGPUB; whatever loads extensions links it.
# zrn_sign_library(<target> [ID id] [NAME name] [KIND kind] [ENT text]) writes <file>.sig beside
# the built library after each link.

set(ZRN_PLUGIN_PUBKEY "" CACHE STRING
    "Ed25519 public key (64 hex digits) extensions must be signed with; empty: the build's own")
set(ZRN_PLUGIN_SECKEY "" CACHE FILEPATH
    "zrnsign key file matching ZRN_PLUGIN_PUBKEY, used to sign extensions")

set(_zrn_key_dir ${CMAKE_BINARY_DIR}/zrn_plugin_key)
set(_zrn_key_source ${_zrn_key_dir}/plugin_pubkey.cpp)
file(MAKE_DIRECTORY ${_zrn_key_dir})

if(ZRN_PLUGIN_PUBKEY)
  if(NOT ZRN_PLUGIN_PUBKEY MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "ZRN_PLUGIN_PUBKEY must be 64 hexadecimal digits")
  endif()
  string(LENGTH "${ZRN_PLUGIN_PUBKEY}" _zrn_len)
  if(NOT _zrn_len EQUAL 64)
    message(FATAL_ERROR "ZRN_PLUGIN_PUBKEY must be 64 hexadecimal digits")
  endif()
  string(TOLOWER "${ZRN_PLUGIN_PUBKEY}" _zrn_hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " _zrn_bytes "${_zrn_hex}")
  file(CONFIGURE OUTPUT ${_zrn_key_source} CONTENT
"// Generated from ZRN_PLUGIN_PUBKEY; do not edit.
#include \"crypto/plugin_keys.h\"

namespace zrn {

const TEdPublic PLGPUB = {${_zrn_bytes}};

}  // namespace zrn
")
  set(_zrn_signing_key "${ZRN_PLUGIN_SECKEY}")
  set(_zrn_signing_expect --expect ${_zrn_hex})
else()
  set(_zrn_signing_key ${_zrn_key_dir}/plugin_signing.key)
  set(_zrn_signing_expect)
  add_custom_command(
    OUTPUT ${_zrn_key_source}
    COMMAND zrnsign embed ${_zrn_signing_key} ${_zrn_key_source}
    DEPENDS zrnsign
    COMMENT "Extension signing key (made once in the build folder)"
    VERBATIM)
endif()

# Folders that sign are not below crypto/, so the signing settings travel through the cache.
set(ZRN_SIGNING_KEY "${_zrn_signing_key}" CACHE INTERNAL "key file zrn_sign_library signs with")
set(ZRN_SIGNING_EXPECT "${_zrn_signing_expect}" CACHE INTERNAL "public key the signing key must match")

add_library(zrn_plugin_key STATIC ${_zrn_key_source})
target_link_libraries(zrn_plugin_key PUBLIC zrn_crypto)

function(zrn_sign_library target)
  cmake_parse_arguments(A "" "ID;NAME;KIND;ENT" "" ${ARGN})
  if(NOT ZRN_SIGNING_KEY)
    message(WARNING "${target} is not signed: ZRN_PLUGIN_PUBKEY is set without ZRN_PLUGIN_SECKEY")
    return()
  endif()
  set(info)
  foreach(field ID NAME KIND ENT)
    if(DEFINED A_${field})
      string(TOLOWER ${field} flag)
      list(APPEND info --${flag} "${A_${field}}")
    endif()
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND zrnsign sign ${ZRN_SIGNING_KEY} $<TARGET_FILE:${target}> ${info} ${ZRN_SIGNING_EXPECT}
    COMMENT "Signing ${target}"
    VERBATIM)
  # The build's key file is made by the step that generates PLGPUB.
  add_dependencies(${target} zrnsign zrn_plugin_key)
endfunction()
