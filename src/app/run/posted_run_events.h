// The run's events carried from the run's thread to the toolkit's thread.
#pragma once

#include <functional>

#include "app/run/run_events.h"
#include "tk/background_work.h"

namespace quillmere {

// A sink for a RunEventObserver on the work's thread: each event is posted through
// `channel` and handed to `on_main` on the toolkit's thread, in the order of the run.
RunEventSink posted_to_toolkit(tk::BackgroundWork::Channel& channel,
                               std::function<void(RunEvent& event)> on_main);

}  // namespace quillmere
