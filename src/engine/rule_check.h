// The rules of a run checked once, before any file is read: every rule that cannot be used
// (a pattern or template that does not compile, an invalid escape, a conversion whose
// configuration does not load), not only the first.
#pragma once

#include <vector>

#include "engine/failure.h"
#include "engine/rule.h"
#include "engine/search_mode.h"

namespace quillmere {

// The failure of every rule that cannot be used in a run of mode `mode` (each rule's own
// mode, where it has one, over it), in rule order: the rule (from 1) and its find text
// named, the reason and, for a pattern, the position in characters, as a file of the run
// would fail with it. Skipped rules are not looked at. Each file of such a run fails with
// the first of them.
std::vector<Failure> unusable_rules(const RuleSet& rules, SearchMode mode);

}  // namespace quillmere
