// draw and encode_png from several threads at once, the first draw making the masks of the
// characters that every thread reads. Run under ThreadSanitizer by make test-sanitize; in any
// build each picture must equal the one drawn alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <morv/view.h>

namespace {

// Every code, starting at `first`, in the colours of `attribute`: threads that start apart ask
// for different glyphs first.
std::string every_code(int first, uint8_t attribute) {
    std::string image;
    for (int i = 0; i < 256; ++i) {
        image += static_cast<char>((first + i) % 256);
        image += static_cast<char>(attribute);
    }
    return image;
}

// The picture of `image`, as a PNG file where the view writes them.
std::string render(const std::string &image) {
    const morv::view::Picture picture = morv::view::draw(image, {.width = 32});
#if MORV_VIEW_PNG
    return morv::view::encode_png(picture);
#else
    return {picture.rgb.begin(), picture.rgb.end()};
#endif
}

TEST(Threads, DrawAndEncodeFromSeveralThreadsAtOnce) {
    constexpr int threads = 8;
    std::vector<std::string> images, pngs(threads);
    for (int t = 0; t < threads; ++t)
        images.push_back(every_code(t * 32, static_cast<uint8_t>(0x17 + t)));
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back(
            [&, t] { pngs[static_cast<size_t>(t)] = render(images[static_cast<size_t>(t)]); });
    for (std::thread &thread : running) thread.join();
    for (int t = 0; t < threads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        EXPECT_EQ(pngs[static_cast<size_t>(t)], render(images[static_cast<size_t>(t)]));
    }
}

}  // namespace
