// Everything a command or @function handler needs: the level and its scanners, the run state,
// the handler tables, the dialog services and the event queue.
#pragma once

#include "engine/dialog_services.h"
#include "engine/events/event_queue.h"
#include "engine/functions/args.h"
#include "engine/interp/handler_table.h"
#include "engine/interp/level.h"
#include "engine/params/scanner.h"
#include "engine/run/run_state.h"
