#include "Generator.h"

#include "Archive.h"
#include "ArtTable.h"
#include "Atlas.h"
#include "ContactSheet.h"
#include "ImageIo.h"
#include "Parallel.h"
#include "Particles.h"
#include "Sound.h"
#include "assets/Manifest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace artgen {
namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, const char* suffix) {
    const std::string x(suffix);
    // The length test comes first because the subtraction after it would wrap around for a name
    // shorter than the suffix.
    return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

// One picture or frame to draw; a and b are the numbers forEachName hands out with the name, and
// they go unchanged to the recipe's draw.
struct Job {
    const assets::Entry* entry;
    std::string name;
    int a, b;
};

// Result of the job with the same index. Just one member is filled, and later steps take a
// non-null frame to mean an atlas frame, so a picture job must leave it null.
struct Output {
    Bytes bytes;                  // for files
    std::unique_ptr<Frame> frame; // for atlas frames
};

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here as well: it sets the stream's fail bit, and the write then does
    // nothing.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

Bytes toBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Empties a folder we own, keeping the named files.
void resetFolder(const fs::path& dir, const std::vector<std::string>& keep = {}) {
    fs::create_directories(dir);
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        // Names are compared at the top level only; a subfolder that is not kept goes with all its
        // contents.
        const std::string name = e.path().filename().string();
        if (std::find(keep.begin(), keep.end(), name) == keep.end()) {
            fs::remove_all(e.path());
        }
    }
}

class Clock {
  public:
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Every file of one art set, by name.
using Files = std::map<std::string, Bytes>;

// One resolution of the art: the same names, `scale` pixels per design point. Its plain assets go into
// <out>/<art>, its pack into <out>/pack/<pack>.
struct ArtSet {
    int scale;
    const char* art;
    const char* pack;
};
constexpr ArtSet kSets[] = {{1, "art", ""}, {2, "art2x", "2x"}};

// Draws the job's picture at a scale: a trimmed frame for an atlas, else the encoded file.
Output drawJob(const Job& job, int scale) {
    const ArtRecipe* recipe = findArt(job.entry->pattern);
    Surface surface(recipe->width, recipe->height, scale);
    recipe->draw(surface.cr(), job.a, job.b);
    if (cairo_status(surface.cr()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("drawing " + job.name +
                                 " failed: " + cairo_status_to_string(cairo_status(surface.cr())));
    }
    const Image image = surface.toImage();
    Output out;
    if (job.entry->kind == assets::Kind::AtlasFrame) {
        out.frame = std::make_unique<Frame>(trimFrame(job.name, image, 2 * scale));
    } else if (endsWith(job.name, ".jpg")) {
        out.bytes = encodeJpeg(image);
    } else {
        out.bytes = encodePng(image);
    }
    return out;
}

// The atlases of one set: frames grouped by plist, packed, pages encoded in parallel, into files.
size_t packAtlases(const std::vector<const assets::Entry*>& atlases, const std::vector<Job>& jobs,
                   std::vector<Output>& outputs, unsigned threads, Files& files) {
    struct PageJob {
        std::string name;
        const Page* page;
    };
    std::vector<std::vector<Page>> packed(atlases.size());
    std::vector<PageJob> pageJobs;
    std::map<std::string, std::vector<Frame>> framesByAtlas;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (outputs[i].frame) {
            framesByAtlas[std::string(jobs[i].entry->atlas)].push_back(std::move(*outputs[i].frame));
        }
    }
    for (size_t i = 0; i < atlases.size(); ++i) {
        const std::string plist(atlases[i]->pattern);
        const std::string stem = plist.substr(0, plist.size() - std::string(".plist").size());
        packed[i] = packFrames(framesByAtlas[plist]);
        files[plist] = toBytes(atlasPlist(packed[i], stem));
        for (size_t p = 0; p < packed[i].size(); ++p) {
            pageJobs.push_back({stem + "_" + std::to_string(p) + ".png", &packed[i][p]});
        }
    }
    std::vector<Bytes> pageBytes(pageJobs.size());
    parallelFor(pageJobs.size(), threads,
                [&](size_t i) { pageBytes[i] = encodePng(pageJobs[i].page->compose()); });
    for (size_t i = 0; i < pageJobs.size(); ++i) {
        files[pageJobs[i].name] = std::move(pageBytes[i]);
    }
    return pageJobs.size();
}

// The pack: the splash beside the encrypted archive of everything else.
void writePack(const Files& files, const fs::path& pack, const std::string& password) {
    std::vector<ArchiveEntry> entries;
    for (const auto& [name, bytes] : files) {
        const assets::Entry* entry = assets::findEntry(name);
        if (entry && entry->outsideArchive) {
            writeFile(pack / name, bytes);
        } else {
            entries.push_back({name, &bytes});
        }
    }
    writeEncryptedZip(pack / "Resources.zip", entries, password);
}

} // namespace

int generate(const Options& options) {
    const Clock clock;
    try {
        // Everything the manifest names, with what makes it.
        std::vector<Job> jobs;
        std::vector<const assets::Entry*> particles, sounds, atlases;
        for (const assets::Entry& entry : assets::kEntries) {
            switch (entry.kind) {
            case assets::Kind::Picture:
            case assets::Kind::AtlasFrame:
                if (!findArt(entry.pattern)) {
                    throw std::runtime_error("nothing draws " + std::string(entry.pattern));
                }
                assets::forEachName(entry, [&](const std::string& name, int a, int b) {
                    jobs.push_back({&entry, name, a, b});
                });
                break;
            case assets::Kind::Particle:
                particles.push_back(&entry);
                break;
            case assets::Kind::Sound:
                sounds.push_back(&entry);
                break;
            case assets::Kind::Atlas:
                atlases.push_back(&entry);
                break;
            }
        }

        // Sounds first: the tune is the longest single job, it runs beside the pictures.
        std::vector<Bytes> soundBytes(sounds.size());
        std::exception_ptr soundFailure;
        std::thread soundThread([&] {
            try {
                for (size_t i = 0; i < sounds.size(); ++i) {
                    const std::string name(sounds[i]->pattern);
                    const Pcm pcm = synthesise(name);
                    if (pcm.samples.empty()) {
                        throw std::runtime_error("no sound for " + name);
                    }
                    soundBytes[i] = encodeMp3(pcm, name == "quillaby.mp3" ? 128 : 96);
                }
            } catch (...) {
                soundFailure = std::current_exception();
            }
        });

        // Every picture of every set in one loop, the sharp set's larger pictures first.
        const size_t setCount = options.sharpSet ? std::size(kSets) : 1;
        std::vector<std::vector<Output>> outputs(setCount);
        for (std::vector<Output>& set : outputs) {
            set.resize(jobs.size());
        }
        std::exception_ptr pictureFailure;
        try {
            parallelFor(jobs.size() * setCount, options.threads, [&](size_t n) {
                const size_t set = setCount - 1 - n / jobs.size(), i = n % jobs.size();
                outputs[set][i] = drawJob(jobs[i], kSets[set].scale);
            });
        } catch (...) {
            pictureFailure = std::current_exception();
        }
        soundThread.join();
        if (pictureFailure) {
            std::rethrow_exception(pictureFailure);
        }
        if (soundFailure) {
            std::rethrow_exception(soundFailure);
        }
        const double drawn = clock.seconds();

        // Every file of each set, by name: its pictures and atlases, the same sounds and particle files.
        Files common;
        for (size_t i = 0; i < sounds.size(); ++i) {
            common[std::string(sounds[i]->pattern)] = std::move(soundBytes[i]);
        }
        for (const assets::Entry* p : particles) {
            const std::string text = particlePlist(p->pattern);
            if (text.empty()) {
                throw std::runtime_error("no particle system " + std::string(p->pattern));
            }
            common[std::string(p->pattern)] = toBytes(text);
        }
        std::vector<Files> files(setCount, common);
        size_t pages = 0;
        for (size_t set = 0; set < setCount; ++set) {
            for (size_t i = 0; i < jobs.size(); ++i) {
                if (!outputs[set][i].frame) {
                    files[set][jobs[i].name] = std::move(outputs[set][i].bytes);
                }
            }
            pages += packAtlases(atlases, jobs, outputs[set], options.threads, files[set]);
        }
        const double packedAt = clock.seconds();

        // The plain asset folders, and the packs: 1x in <out>/pack, the others in folders inside it.
        for (size_t set = 0; set < std::size(kSets); ++set) {
            const fs::path art = options.outDir / kSets[set].art;
            if (set >= setCount) {
                fs::remove_all(art);
                continue;
            }
            resetFolder(art);
            for (const auto& [name, bytes] : files[set]) {
                writeFile(art / name, bytes);
            }
        }
        if (options.archive) {
            const fs::path pack = options.outDir / "pack";
            resetFolder(pack, {"pack.settings"});
            const std::string password = loadOrCreatePassword(pack / "pack.settings");
            for (size_t set = 0; set < setCount; ++set) {
                const fs::path folder = pack / kSets[set].pack;
                if (set > 0) {
                    // Each set's folder is a whole pack: the game finds the password beside its archive.
                    fs::create_directories(folder);
                    fs::copy_file(pack / "pack.settings", folder / "pack.settings",
                                  fs::copy_options::overwrite_existing);
                }
                writePack(files[set], folder, password);
            }
        }
        const double archivedAt = clock.seconds();

        if (options.contactSheets) {
            const fs::path contact = options.outDir / "contact";
            resetFolder(contact);
            writeFile(contact / "makeup.png", encodePng(contactSheet(Studio::Makeup, options.threads), 2));
            writeFile(contact / "dressup.png", encodePng(contactSheet(Studio::Dressup, options.threads), 2));
            writeFile(contact / "screens.png", encodePng(screensSheet(options.threads), 2));
        }
        std::printf("artgen: %zu files (%zu pictures and frames, %zu atlas pages) in %zu sets in %.2f s "
                    "(drawing %.2f s, atlases %.2f s, archives %.2f s, contact sheets %.2f s)\n",
                    files[0].size(), jobs.size(), pages, setCount, clock.seconds(), drawn, packedAt - drawn,
                    archivedAt - packedAt, clock.seconds() - archivedAt);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
}

} // namespace artgen
