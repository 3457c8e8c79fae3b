// The run's events carried to the toolkit's thread.
#include "app/run/posted_run_events.h"

#include <memory>
#include <utility>

namespace quillmere {

RunEventSink posted_to_toolkit(tk::BackgroundWork::Channel& channel,
                               std::function<void(RunEvent& event)> on_main) {
  return [&channel, on_main = std::move(on_main)](RunEvent event) {
    // Posted callables are copied; the event, with a file's outcome and changed lines in
    // it, is not.
    auto shared = std::make_shared<RunEvent>(std::move(event));
    channel.post([on_main, shared] { on_main(*shared); });
  };
}

}  // namespace quillmere
