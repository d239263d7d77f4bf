// The record reading path on arbitrary input: file text → Base64 → decipher → JSON → the typed
// records and every conversion a caller may ask for. It must fail cleanly, never crash.
// The first byte picks the route: 'p' plain (editor) text, 'e' JSON that is first enciphered with
// the record key (so the fuzzer reaches the JSON stage through the cipher), else raw file text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Context.h"
#include "frame/AesEncryption.h"
#include "frame/BuildSettings.h"
#include "frame/DataSaver.h"

namespace {

template <class T>
void ConvertAll(const frame::RecordValue& v) {
    T out{};
    (void)v.ConvertTo(out);
}

void ReadTyped(const nlohmann::ordered_json& json) {
    std::string error;
    frame::Dictionary<int, int> bag;
    if (frame::record_json::Read(json, bag, error)) (void)frame::record_json::Write(bag).dump();
    frame::Dictionary<std::string, frame::RecordValue> role;
    if (frame::record_json::Read(json, role, error)) {
        for (const auto& [key, value] : role) {
            ConvertAll<int>(value);
            ConvertAll<std::int64_t>(value);
            ConvertAll<float>(value);
            ConvertAll<double>(value);
            ConvertAll<bool>(value);
            ConvertAll<frame::DateTime>(value);
            enum class Level { Low, Medium, High };
            ConvertAll<Level>(value);
        }
        (void)frame::record_json::Write(role).dump(-1, ' ', false,
                                                   nlohmann::ordered_json::error_handler_t::replace);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Context ctx;
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    bool plain = false;
    if (data[0] == 'p') {
        plain = true;
    } else if (data[0] == 'e') {
        text = frame::AesEncryption::Encrypt(text, frame::BuildSettings::GetString("recordKey"),
                                             frame::BuildSettings::GetString("recordIv"));
    }
    std::string error;
    if (auto json = frame::DataSaver::DecodeText(text, plain, error)) ReadTyped(*json);
    return 0;
}
