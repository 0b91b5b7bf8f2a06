// Images whose tables would send the loader outside its buffers, one defect each,
// in both formats: every one must be refused, with the reservation released and
// none of the image's code called.
#include <gtest/gtest.h>

#include <functional>

#include "memmodule/memory_module.h"
#include "tests/memmodule/fake_loader.h"
#include "tests/memmodule/pe_builder.h"

namespace {

constexpr uint32_t kText = 0x1000;
constexpr uint32_t kData = 0x2000;
constexpr uint32_t kRdata = 0x3000;
constexpr uint32_t kImageEnd = 0x4000;
// Offsets inside .data.
constexpr size_t kDescriptors = 0x100, kThunks = 0x180, kRelocations = 0x300;
constexpr size_t kTls = 0x600, kCallbackList = 0x680, kFunctionTable = 0x800, kUnwind = 0x900;
constexpr uint32_t kKernel32 = 0x7000, kGetTickCount = 0x7001;
constexpr uint16_t kTypeShift = 12;

// .text, .data and .rdata; .data holds one import, a TLS callback, a function table
// entry and one relocation block covering every absolute address, so it loads
// rebased as built.
struct BoundsImage {
    ImageFormat format;
    PeBuilder pe;
    uint32_t width;
    std::vector<std::pair<size_t, uint32_t>> filePatches;  // applied to the built file

    std::vector<uint8_t>& data() { return pe.sections[1].data; }
    uint64_t Preferred() const { return pe.nt.OptionalHeader.ImageBase; }
    size_t CallbacksField() const { return kTls + 3 * width; }
    uint16_t Fixup(size_t offset) const { return uint16_t(TraitsOf(format).relocationType << kTypeShift | offset); }

    explicit BoundsImage(ImageFormat f) : format(f), pe(f), width(TraitsOf(f).pointerSize)
    {
        pe.nt.OptionalHeader.AddressOfEntryPoint = kText;
        pe.AddSection(kText, 0x200, std::vector<uint8_t>(0x200, 0xC3));
        pe.AddSection(kData, 0x1000, std::vector<uint8_t>(0x1000));
        pe.AddSection(kRdata, 0x1000, std::vector<uint8_t>(0x200));

        Put32(data(), kDescriptors + 12, kData + 0x200);
        Put32(data(), kDescriptors + 16, kData + kThunks);
        PutPointer(data(), kThunks, kData + 0x240, format);
        PutText(data(), 0x200, "KERNEL32.dll");
        PutText(data(), 0x242, "GetTickCount");
        pe.Directory(IMAGE_DIRECTORY_ENTRY_IMPORT, kData + kDescriptors, 2 * 20);

        PutPointer(data(), CallbacksField(), Preferred() + kData + kCallbackList, format);
        PutPointer(data(), kCallbackList, Preferred() + kText + 0x10, format);
        pe.Directory(IMAGE_DIRECTORY_ENTRY_TLS, kData + kTls, format == ImageFormat::Pe32Plus ? 40 : 24);

        Put32(data(), kFunctionTable, kText);
        Put32(data(), kFunctionTable + 4, kText + 0x10);
        Put32(data(), kFunctionTable + 8, kData + kUnwind);
        pe.Directory(IMAGE_DIRECTORY_ENTRY_EXCEPTION, kData + kFunctionTable, 12);

        Relocations(kData, 16);
    }

    // The one block at kRelocations, its directory exactly as long as the block.
    void Relocations(uint32_t page, uint32_t sizeOfBlock)
    {
        Put32(data(), kRelocations, page);
        Put32(data(), kRelocations + 4, sizeOfBlock);
        Put16(data(), kRelocations + 8, Fixup(CallbacksField()));
        Put16(data(), kRelocations + 10, Fixup(kCallbackList));
        pe.Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC, kData + kRelocations, 16);
    }
    void Entry(int index, uint16_t entry) { Put16(data(), kRelocations + 8 + 2 * index, entry); }

    std::vector<uint8_t> Build() const
    {
        std::vector<uint8_t> file = pe.Build();
        for (const auto& patch : filePatches)
            Put32(file, patch.first, patch.second);
        return file;
    }
};

struct BoundsCase {
    FakeLoader loader;
    MemoryModule module{loader};
    BoundsImage image;

    BoundsCase(ImageFormat format, bool atPreferredBase) : loader(format), image(format)
    {
        loader.preferredFree = atPreferredBase;
        loader.loaded["KERNEL32.dll"] = kKernel32;
        loader.procsByName[{kKernel32, "GetTickCount"}] = kGetTickCount;
    }
    bool Load() { return module.Load(OwnedByteBuffer(image.Build()).get()); }
};

struct Defect {
    const char* what;
    std::function<void(BoundsImage&)> apply;
};

// Offset of a field of a section header in the file.
size_t SectionField(const BoundsImage& image, size_t index, size_t field)
{
    return PeBuilder::SectionHeaderOffset(index, image.format) + field;
}

const Defect kDefects[] = {
    {"relocation block past the directory", [](BoundsImage& i) { i.Relocations(kData, 20); }},
    {"relocation block past the image", [](BoundsImage& i) { i.Relocations(kData, 0x7FFFFFF0); }},
    {"relocation block of size 0 on a page", [](BoundsImage& i) { i.Relocations(kData, 0); }},
    {"relocation block of size 4", [](BoundsImage& i) { i.Relocations(kData, 4); }},
    {"relocation block of size 7", [](BoundsImage& i) { i.Relocations(kData, 7); }},
    {"relocation block with an odd entry area",
     [](BoundsImage& i) {
         i.Relocations(kData, 15);
         i.pe.Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC, kData + kRelocations, 24);
     }},
    {"relocation header cut by the directory end",
     [](BoundsImage& i) { i.pe.Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC, kData + kRelocations, 20); }},
    {"relocation directory past the image",
     [](BoundsImage& i) { i.pe.Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC, kImageEnd - 4, 16); }},
    {"relocation directory across a section end",
     [](BoundsImage& i) {
         Put32(i.data(), 0xFF8, kData);
         Put32(i.data(), 0xFFC, 16);
         i.pe.Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC, kRdata - 8, 16);
     }},
    {"fixup field straddling the image end",
     [](BoundsImage& i) {
         i.Relocations(kImageEnd - 0x1000, 16);
         i.Entry(0, i.Fixup(0x1000 - i.width / 2));
     }},
    {"fixup on a page outside the image", [](BoundsImage& i) { i.Relocations(0x7FFFF000, 16); }},
    {"import thunks straddling the image end",
     [](BoundsImage& i) { Put32(i.data(), kDescriptors + 16, kImageEnd - i.width / 2); }},
    {"import name running off the image",
     [](BoundsImage& i) { Put32(i.data(), kDescriptors + 12, kImageEnd + 0x10); }},
    {"TLS callback list straddling the image end",
     [](BoundsImage& i) {
         PutPointer(i.data(), i.CallbacksField(), i.Preferred() + kImageEnd - i.width / 2, i.format);
     }},
    {"function table straddling the image end",
     [](BoundsImage& i) { i.pe.Directory(IMAGE_DIRECTORY_ENTRY_EXCEPTION, kImageEnd - 6, 12); }},
    {"function ending outside the image", [](BoundsImage& i) { Put32(i.data(), kFunctionTable + 4, 0x90000000); }},
    {"function beginning after its end", [](BoundsImage& i) { Put32(i.data(), kFunctionTable, kText + 0x20); }},
    {"unwind data outside the image", [](BoundsImage& i) { Put32(i.data(), kFunctionTable + 8, 0x7FFFFFF0); }},
    {"unwind codes running off the image",
     [](BoundsImage& i) {
         Put32(i.data(), kFunctionTable + 8, kImageEnd - 4);
         i.pe.sections[2].data.resize(0x1000);
         i.pe.sections[2].data[0xFFE] = 8;  // CountOfCodes
     }},
    {"section data past the file",
     [](BoundsImage& i) { i.filePatches.push_back({SectionField(i, 2, 20), 0x7FFFFE00}); }},
    {"section table past the file",
     [](BoundsImage& i) {
         i.pe.keepSectionCount = true;
         i.pe.nt.FileHeader.NumberOfSections = 0x7FFF;
     }},
};

struct Refusal : ::testing::TestWithParam<ImageFormat> {};

TEST_P(Refusal, TheUndamagedImageLoadsRebased)
{
    BoundsCase c(GetParam(), false);
    ASSERT_TRUE(c.Load());
    EXPECT_EQ(c.module.Handle(), c.loader.Elsewhere());
    EXPECT_EQ(c.loader.calls.size(), 2u);
}

TEST_P(Refusal, EachDefectRefusesTheLoadAndReleasesTheReservation)
{
    // At the preferred base nothing needs moving, yet the tables are still walked.
    for (bool atPreferredBase : {true, false}) {
        for (const Defect& defect : kDefects) {
            BoundsCase c(GetParam(), atPreferredBase);
            defect.apply(c.image);
            const std::string what = std::string(defect.what) + (atPreferredBase ? ", preferred base" : ", rebased");
            EXPECT_FALSE(c.Load()) << what;
            EXPECT_EQ(c.loader.frees.size(), c.loader.allocations.empty() ? 0u : 1u) << what;
            EXPECT_EQ(c.loader.Block(), nullptr) << what;
            EXPECT_TRUE(c.loader.calls.empty()) << what;
            EXPECT_EQ(c.module.Handle(), 0u) << what;
        }
    }
}

// Whatever follows the terminating zero header inside the directory is not read.
TEST_P(Refusal, AZeroHeaderEndsTheRelocations)
{
    BoundsCase c(GetParam(), false);
    c.image.Relocations(kData, 12);
    c.image.pe.Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC, kData + kRelocations, 12 + 8 + 8);
    Put32(c.image.data(), kRelocations + 20, kData);
    Put32(c.image.data(), kRelocations + 24, 0x7FFFFFF0);
    ASSERT_TRUE(c.Load());
    uint64_t field = 0;
    std::memcpy(&field, c.loader.Block()->data() + kData + c.image.CallbacksField(), c.image.width);
    EXPECT_EQ(field, c.loader.Elsewhere() + kData + kCallbackList);
}

std::string FormatName(const ::testing::TestParamInfo<ImageFormat>& info)
{
    return info.param == ImageFormat::Pe32Plus ? "Pe32Plus" : "Pe32";
}

INSTANTIATE_TEST_SUITE_P(, Refusal, ::testing::Values(ImageFormat::Pe32, ImageFormat::Pe32Plus), FormatName);

}  // namespace
