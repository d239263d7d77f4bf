#pragma once
// The common base of every record read from a table file. It has no fields; it marks the
// record types apart from the embedded values (vec2, ItemData, ...).

namespace cfg {

class Tables;

struct Record {};

}  // namespace cfg
