// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once

namespace cfg {

enum class AudioType {
    UNKNOWN = 0,
    ACC = 1,
    AIFF = 2,
};

}  // namespace cfg
