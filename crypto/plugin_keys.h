// The public key extension libraries must be signed with. Its value is a build setting
// (ZRN_PLUGIN_PUBKEY, or the build's own key pair), compiled into the zrn_plugin_key library.
#pragma once

#include "crypto/ed25519.h"

namespace zrn {

extern const TEdPublic PLGPUB;

}  // namespace zrn
