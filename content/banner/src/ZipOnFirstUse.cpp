// libzip is loaded when the first archive is opened, not with the program: it and the libraries it
// brings (bzip2) cost every start loader work, and a start unpacks nothing (banner archives are
// unpacked after a download). These are the libzip functions the unpacker calls; each forwards to
// the library, opened once. Without the library an archive cannot be opened: the source or the
// archive is refused as libzip refuses one it cannot make (ZIP_ER_INTERNAL, with the reason), the
// unpacking run fails as a failure of this machine, not of the archive, and that is logged once.
#include <dlfcn.h>
#include <zip.h>

#include <cstring>
#include <string>

#include "engine/Log.h"

namespace {

struct Zip {
    void (*discard)(zip_t*) = nullptr;
    int (*errorCodeZip)(const zip_error_t*) = nullptr;
    void (*errorFini)(zip_error_t*) = nullptr;
    void (*errorInit)(zip_error_t*) = nullptr;
    const char* (*errorStrerror)(zip_error_t*) = nullptr;
    int (*fclose)(zip_file_t*) = nullptr;
    zip_error_t* (*fileGetError)(zip_file_t*) = nullptr;
    int (*fileGetExternalAttributes)(zip_t*, zip_uint64_t, zip_flags_t, zip_uint8_t*, zip_uint32_t*) = nullptr;
    const char* (*fileStrerror)(zip_file_t*) = nullptr;
    zip_file_t* (*fopenIndex)(zip_t*, zip_uint64_t, zip_flags_t) = nullptr;
    zip_int64_t (*fread)(zip_file_t*, void*, zip_uint64_t) = nullptr;
    zip_int64_t (*getNumEntries)(zip_t*, zip_flags_t) = nullptr;
    zip_t* (*open)(const char*, int, int*) = nullptr;
    zip_t* (*openFromSource)(zip_source_t*, int, zip_error_t*) = nullptr;
    int (*setDefaultPassword)(zip_t*, const char*) = nullptr;
    zip_source_t* (*sourceBufferCreate)(const void*, zip_uint64_t, int, zip_error_t*) = nullptr;
    zip_source_t* (*sourceFileCreate)(const char*, zip_uint64_t, zip_int64_t, zip_error_t*) = nullptr;
    void (*sourceFree)(zip_source_t*) = nullptr;
    int (*statIndex)(zip_t*, zip_uint64_t, zip_flags_t, zip_stat_t*) = nullptr;
    void (*statInit)(zip_stat_t*) = nullptr;
    const char* (*strerror)(zip_t*) = nullptr;
};

template <class F>
bool Find(void* lib, const char* name, F& out) {
    void* symbol = dlsym(lib, name);
    if (symbol) std::memcpy(&out, &symbol, sizeof out);
    return symbol != nullptr;
}

constexpr const char* kNotLoaded = "libzip cannot be loaded";

const Zip& Lib() {
    static const Zip zip = [] {
        Zip z;
        void* lib = dlopen("libzip.so.4", RTLD_NOW | RTLD_LOCAL);
        const char* why = lib ? nullptr : dlerror();
        if (lib &&
            !(Find(lib, "zip_discard", z.discard) && Find(lib, "zip_error_code_zip", z.errorCodeZip) &&
              Find(lib, "zip_error_fini", z.errorFini) && Find(lib, "zip_error_init", z.errorInit) &&
              Find(lib, "zip_error_strerror", z.errorStrerror) && Find(lib, "zip_fclose", z.fclose) &&
              Find(lib, "zip_file_get_error", z.fileGetError) &&
              Find(lib, "zip_file_get_external_attributes", z.fileGetExternalAttributes) &&
              Find(lib, "zip_file_strerror", z.fileStrerror) && Find(lib, "zip_fopen_index", z.fopenIndex) &&
              Find(lib, "zip_fread", z.fread) && Find(lib, "zip_get_num_entries", z.getNumEntries) &&
              Find(lib, "zip_open", z.open) && Find(lib, "zip_open_from_source", z.openFromSource) &&
              Find(lib, "zip_set_default_password", z.setDefaultPassword) &&
              Find(lib, "zip_source_buffer_create", z.sourceBufferCreate) &&
              Find(lib, "zip_source_file_create", z.sourceFileCreate) && Find(lib, "zip_source_free", z.sourceFree) &&
              Find(lib, "zip_stat_index", z.statIndex) && Find(lib, "zip_stat_init", z.statInit) &&
              Find(lib, "zip_strerror", z.strerror))) {
            why = "a function is missing from it";
            z = Zip{};
        }
        if (why) engine::Log::Error(std::string("ZIP: libzip cannot be loaded (") + why + "); no archive can be opened");
        return z;
    }();
    return zip;
}

// What a refused source or archive carries when the library is not there.
void Refuse(zip_error_t* error) {
    if (!error) return;
    error->zip_err = ZIP_ER_INTERNAL;
    error->sys_err = 0;
    error->str = nullptr;
}

}  // namespace

extern "C" {

// An error record is made before the library is needed: without it, it is filled here.
void zip_error_init(zip_error_t* error) {
    const Zip& z = Lib();
    if (z.errorInit) {
        z.errorInit(error);
    } else {
        error->zip_err = ZIP_ER_OK;
        error->sys_err = 0;
        error->str = nullptr;
    }
}

void zip_error_fini(zip_error_t* error) {
    const Zip& z = Lib();
    if (z.errorFini) z.errorFini(error);  // otherwise nothing was allocated into it
}

int zip_error_code_zip(const zip_error_t* error) {
    const Zip& z = Lib();
    return z.errorCodeZip ? z.errorCodeZip(error) : error->zip_err;
}

const char* zip_error_strerror(zip_error_t* error) {
    const Zip& z = Lib();
    return z.errorStrerror ? z.errorStrerror(error) : kNotLoaded;
}

zip_source_t* zip_source_buffer_create(const void* data, zip_uint64_t length, int freep, zip_error_t* error) {
    const Zip& z = Lib();
    if (!z.sourceBufferCreate) {
        Refuse(error);
        return nullptr;
    }
    return z.sourceBufferCreate(data, length, freep, error);
}

zip_source_t* zip_source_file_create(const char* path, zip_uint64_t start, zip_int64_t length, zip_error_t* error) {
    const Zip& z = Lib();
    if (!z.sourceFileCreate) {
        Refuse(error);
        return nullptr;
    }
    return z.sourceFileCreate(path, start, length, error);
}

void zip_source_free(zip_source_t* source) {
    const Zip& z = Lib();
    if (z.sourceFree) z.sourceFree(source);
}

zip_t* zip_open(const char* path, int flags, int* error) {
    const Zip& z = Lib();
    if (!z.open) {
        if (error) *error = ZIP_ER_INTERNAL;
        return nullptr;
    }
    return z.open(path, flags, error);
}

zip_t* zip_open_from_source(zip_source_t* source, int flags, zip_error_t* error) {
    const Zip& z = Lib();
    if (!z.openFromSource) {
        Refuse(error);
        return nullptr;
    }
    return z.openFromSource(source, flags, error);
}

// The rest is reached only with an archive that the library opened.
void zip_discard(zip_t* archive) {
    const Zip& z = Lib();
    if (z.discard) z.discard(archive);
}

int zip_set_default_password(zip_t* archive, const char* password) {
    const Zip& z = Lib();
    return z.setDefaultPassword ? z.setDefaultPassword(archive, password) : -1;
}

zip_int64_t zip_get_num_entries(zip_t* archive, zip_flags_t flags) {
    const Zip& z = Lib();
    return z.getNumEntries ? z.getNumEntries(archive, flags) : -1;
}

void zip_stat_init(zip_stat_t* stat) {
    const Zip& z = Lib();
    if (z.statInit) {
        z.statInit(stat);
    } else {
        std::memset(stat, 0, sizeof *stat);
    }
}

int zip_stat_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat) {
    const Zip& z = Lib();
    return z.statIndex ? z.statIndex(archive, index, flags, stat) : -1;
}

int zip_file_get_external_attributes(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_uint8_t* opsys,
                                     zip_uint32_t* attributes) {
    const Zip& z = Lib();
    return z.fileGetExternalAttributes ? z.fileGetExternalAttributes(archive, index, flags, opsys, attributes) : -1;
}

zip_file_t* zip_fopen_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags) {
    const Zip& z = Lib();
    return z.fopenIndex ? z.fopenIndex(archive, index, flags) : nullptr;
}

zip_int64_t zip_fread(zip_file_t* file, void* buffer, zip_uint64_t length) {
    const Zip& z = Lib();
    return z.fread ? z.fread(file, buffer, length) : -1;
}

int zip_fclose(zip_file_t* file) {
    const Zip& z = Lib();
    return z.fclose ? z.fclose(file) : -1;
}

zip_error_t* zip_file_get_error(zip_file_t* file) {
    const Zip& z = Lib();
    return z.fileGetError ? z.fileGetError(file) : nullptr;
}

const char* zip_file_strerror(zip_file_t* file) {
    const Zip& z = Lib();
    return z.fileStrerror ? z.fileStrerror(file) : kNotLoaded;
}

const char* zip_strerror(zip_t* archive) {
    const Zip& z = Lib();
    return z.strerror ? z.strerror(archive) : kNotLoaded;
}

}  // extern "C"
