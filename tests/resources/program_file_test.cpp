// The program file carries its own icon, version record and manifest. This
// test program links the same resource script, so the script is checked even
// before the program is built; the program itself is checked when it is there.
#include "resources/resource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/resources/bin_file.h"
#include "tests/resources/dialog_template.h"
#include "win32/resource_module.h"

namespace {

// Three helpers check the icon group, the version record and the manifest, first on the running
// test executable and, when VX318_PROGRAM_BUILT is defined, on vx318ut.exe. Icon and manifest are
// read from a module handle through resource_bytes, but the version comes from a file path, so
// callers supply both. Two more tests look into vx318ut.dll: its icon must equal the one linked
// here, and its about box must show the version. VX318UT_VERSION is the reference for the numbers
// and texts compared.
std::string own_file()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, length);
}

#pragma pack(push, 2)
// The packing makes this 14 bytes, as stored in the resource. With default alignment it would be
// 16, and the second entry would be read at offset 22 instead of 20.
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bit_count;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

struct IconImage {
    int size;
    int bit_count;
    std::string data;
};

// Gives an empty string when the resource is missing or cannot be loaded. The bytes are copied, so
// the result stays usable after the module is freed.
std::string resource_bytes(HMODULE module, LPCSTR name, LPCSTR type)
{
    HRSRC info = FindResourceA(module, name, type);
    if (info == nullptr)
        return std::string();
    HGLOBAL loaded = LoadResource(module, info);
    const char *data = loaded ? static_cast<const char *>(LockResource(loaded)) : nullptr;
    return data ? std::string(data, SizeofResource(module, info)) : std::string();
}

// The images of the icon group "ICON", in the group's order.
std::vector<IconImage> icon_images(HMODULE module)
{
    std::vector<IconImage> images;
    std::string group = resource_bytes(module, RES_ICON, MAKEINTRESOURCEA(14));
    // A 6-byte header comes before the entries, with the image count in its last word.
    if (group.size() < 6)
        return images;
    WORD count;
    std::memcpy(&count, group.data() + 4, 2);
    // The count is not enough by itself: an entry is read when it lies wholly inside the group.
    // Seven entries need 6 + 7 * 14 = 104 bytes; a shorter group yields fewer images.
    for (WORD i = 0; i < count && 6 + (i + 1) * sizeof(GroupIconEntry) <= group.size(); ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
        std::string data = resource_bytes(module, MAKEINTRESOURCEA(entry.id), MAKEINTRESOURCEA(3));
        // An image whose length disagrees with its entry is kept but emptied, so the image count
        // stays right and expect_program_icon reports the size concerned.
        if (data.size() != entry.bytes)
            data.clear();
        // The width is one byte and cannot hold 256, so 0 stands for it.
        images.push_back({entry.width == 0 ? 256 : entry.width, entry.bit_count, data});
    }
    return images;
}

void expect_program_icon(HMODULE module)
{
    std::vector<IconImage> images = icon_images(module);
    ASSERT_EQ(images.size(), 7u);
    std::set<int> sizes;
    for (const IconImage &image : images) {
        EXPECT_EQ(image.bit_count, 32) << image.size;
        EXPECT_FALSE(image.data.empty()) << image.size;
        sizes.insert(image.size);
    }
    // Seven images with seven different sizes means that no size occurs twice.
    EXPECT_EQ(sizes.size(), 7u);
    for (int needed : {16, 32, 48, 256})
        EXPECT_TRUE(sizes.count(needed)) << needed;
}

// Looks a field up under the first language and code page the record lists. Language 0x0409 with
// code page 0x04B0 gives the path \StringFileInfo\040904b0\FileVersion. Gives an empty string when
// either lookup fails.
std::string version_text(const std::vector<char> &block, const char *field)
{
    struct Translation {
        WORD language;
        WORD code_page;
    } *translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                        reinterpret_cast<void **>(&translation), &length) || length < sizeof *translation)
        return std::string();
    char path[128];
    wsprintfA(path, "\\StringFileInfo\\%04x%04x\\%s", translation->language, translation->code_page, field);
    // This will point into block, so the text is copied before returning.
    char *text = nullptr;
    if (!VerQueryValueA(block.data(), path, reinterpret_cast<void **>(&text), &length) || length == 0)
        return std::string();
    return std::string(text);
}

void expect_version(const std::string &file)
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
    ASSERT_GT(size, 0u) << file;
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(file.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
    ASSERT_GE(length, sizeof *fixed);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // The build's version, as code sees it: the record must say the same,
    // in numbers and in text.
    unsigned part[4] = {};
    char rest = 0;
    ASSERT_EQ(sscanf(VX318UT_VERSION, "%u.%u.%u.%u%c", &part[0], &part[1], &part[2], &part[3], &rest), 4);
    EXPECT_EQ(fixed->dwFileVersionMS, part[0] << 16 | part[1]);
    EXPECT_EQ(fixed->dwFileVersionLS, part[2] << 16 | part[3]);
    EXPECT_EQ(fixed->dwProductVersionMS, part[0] << 16 | part[1]);
    EXPECT_EQ(fixed->dwProductVersionLS, part[2] << 16 | part[3]);
    EXPECT_EQ(version_text(block, "FileVersion"), VX318UT_VERSION);
    EXPECT_EQ(version_text(block, "ProductVersion"), VX318UT_VERSION);
}

void expect_manifest(HMODULE module)
{
    std::string manifest = resource_bytes(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_FALSE(manifest.empty());
    // Searched as plain text, so quotes, case and spacing in the manifest must match these
    // exactly.
    const char *const needed[] = {
        "Microsoft.Windows.Common-Controls", "version=\"6.0.0.0\"", "processorArchitecture=\"*\"",
        "level=\"asInvoker\"", ">true</dpiAware>",
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
    };
    for (const char *part : needed)
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    // The program's own identity carries the build's version, not one
    // written into the manifest by hand.
    const std::string identity = std::string("name=\"Quillon.VX318.Utility\" version=\"") + VX318UT_VERSION + "\"";
    EXPECT_NE(manifest.find(identity), std::string::npos) << identity;
}

TEST(ProgramResources, ScriptGivesIconVersionAndManifest)
{
    HMODULE self = GetModuleHandleA(nullptr);
    expect_program_icon(self);
    expect_version(own_file());
    expect_manifest(self);
}

TEST(ProgramResources, ResourceModuleShowsTheProgramIcon)
{
    HMODULE dll = LoadLibraryA(bin_file("vx318ut.dll").c_str());
    ASSERT_NE(dll, nullptr);
    std::vector<IconImage> module_images = icon_images(dll);
    std::vector<IconImage> program_images = icon_images(GetModuleHandleA(nullptr));
    // The images are copies, so the module can go before they are compared.
    FreeLibrary(dll);
    ASSERT_EQ(module_images.size(), program_images.size());
    for (size_t i = 0; i < module_images.size(); ++i) {
        EXPECT_EQ(module_images[i].size, program_images[i].size);
        // Compared inside EXPECT_TRUE so that a failure prints the size and not the binary data.
        EXPECT_TRUE(module_images[i].data == program_images[i].data) << module_images[i].size;
    }
}

// The programs take the resource module only when its version record gives
// their own version.
TEST(ProgramResources, ResourceModuleCarriesTheBuildsVersion)
{
    expect_version(bin_file("vx318ut.dll"));
    const ResourceModule resources = open_resource_module(VX318UT_VERSION);
    EXPECT_EQ(resources.outcome, RESOURCE_MODULE_LOADED);
    EXPECT_EQ(resources.path, bin_file("vx318ut.dll"));
    EXPECT_EQ(resources.version, VX318UT_VERSION);
    ASSERT_NE(resources.module, nullptr);
    FreeLibrary(resources.module);
    EXPECT_EQ(open_resource_module("1.0.0.0").outcome, RESOURCE_MODULE_OTHER_VERSION);
}

// A version record is taken only whole: the module may be anyone's file.
TEST(ProgramResources, VersionRecordIsReadOnlyWhole)
{
    HMODULE dll = LoadLibraryExA(bin_file("vx318ut.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(dll, nullptr);
    const std::string record = resource_bytes(dll, MAKEINTRESOURCEA(VS_VERSION_INFO), MAKEINTRESOURCEA(16));
    FreeLibrary(dll);
    ASSERT_GT(record.size(), 92u);
    const auto changed = [&record](size_t at, char byte) {
        std::string bytes = record;
        bytes[at] = byte;
        return bytes;
    };
    struct Case {
        const char *what;
        std::string bytes;
        DWORD size;
        bool taken;
    };
    const Case cases[] = {
        {"the whole record", record, static_cast<DWORD>(record.size()), true},
        {"cut before its fixed part ends", record, 91, false},
        {"cut inside its key", record, 20, false},
        {"nothing", record, 0, false},
        {"longer than it is", record, static_cast<DWORD>(record.size() - 1), false},
        {"a value too short for the fixed part", changed(2, 51), static_cast<DWORD>(record.size()), false},
        {"another key", changed(6, 'W'), static_cast<DWORD>(record.size()), false},
        {"no signature", changed(40, 0), static_cast<DWORD>(record.size()), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string version = "untouched";
        EXPECT_EQ(record_file_version(c.bytes.data(), c.size, &version), c.taken);
        EXPECT_EQ(version, c.taken ? VX318UT_VERSION : "untouched");
    }
}

TEST(ProgramResources, AboutBoxShowsTheBuildsVersion)
{
    // As a data file the module is mapped for its resources without running its code.
    HMODULE dll = LoadLibraryExA(bin_file("vx318ut.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(dll, nullptr);
    DialogTemplate about;
    const int read = read_dialog_template(dll, RES_ABOUT, &about);
    // Freed before the assertion, which would otherwise leave the test with the module still
    // loaded.
    FreeLibrary(dll);
    ASSERT_EQ(read, 1);
    int shown = 0;
    // Adds 1 for an item whose whole text matches, so the version must stand in exactly one
    // control of its own.
    for (const TemplateItem &item : about.items)
        shown += item.text == std::string("Version ") + VX318UT_VERSION;
    EXPECT_EQ(shown, 1);
}

TEST(ProgramResources, ProgramFileCarriesThem)
{
#ifndef VX318_PROGRAM_BUILT
    // Leaves the test here; the rest is still compiled.
    GTEST_SKIP() << "vx318ut.exe is not part of this build yet";
#endif
    std::string program = bin_file("vx318ut.exe");
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << program;
    expect_program_icon(module);
    expect_manifest(module);
    FreeLibrary(module);
    expect_version(program);
}

}
