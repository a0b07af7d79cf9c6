package org.brisolane.harness;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.SecureRandom;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.function.BooleanSupplier;
import java.util.stream.Stream;
import org.brisolane.BrisolaneHost;
import org.brisolane.GameLib;
import org.brisolane.HostLog;
import org.brisolane.SparseHost;

/**
 * Loads the game library into the JVM and drives it headless as a phone's host
 * would: the game calls the host class's static methods through JNI, and the
 * host answers through the game's native callbacks from threads of its own.
 *
 * Usage: Harness --lib LIBRARY --mode full|sparse [--pack DIR]
 */
public final class Harness {
    private static final int FPS = 60;
    private final List<String> failures = new ArrayList<>();
    private int checks = 0;

    public static void main(String[] args) throws Exception {
        String lib = null, mode = "full", pack = null;
        for (int i = 0; i + 1 < args.length; i += 2) {
            switch (args[i]) {
                case "--lib" -> lib = args[i + 1];
                case "--mode" -> mode = args[i + 1];
                case "--pack" -> pack = args[i + 1];
                default -> throw new IllegalArgumentException("unknown option " + args[i]);
            }
        }
        if (lib == null) {
            throw new IllegalArgumentException("usage: Harness --lib LIBRARY --mode full|sparse [--pack DIR]");
        }
        System.load(Path.of(lib).toAbsolutePath().toString());
        Path data = Files.createTempDirectory("brisolane-jvm-");
        Harness harness = new Harness();
        try {
            Path packDir = pack != null && Files.exists(Path.of(pack, "Resources.zip")) ? Path.of(pack)
                                                                                      : makePack(data.resolve("pack"));
            if (mode.equals("sparse")) {
                harness.runSparseHost(data, packDir);
            } else {
                harness.runFullHost(data, packDir);
            }
        } finally {
            deleteTree(data);
        }
        System.exit(harness.report(mode));
    }

    private void check(boolean condition, String what) {
        ++checks;
        if (!condition) {
            failures.add(what);
            System.err.println("FAILED: " + what);
        }
    }

    private int report(String mode) {
        System.out.println("JVM harness (" + mode + " host): " + (checks - failures.size()) + " passed, "
                           + failures.size() + " failed");
        return failures.isEmpty() ? 0 : 1;
    }

    // Steps frames until the screen runs; false after the given seconds of game time.
    private static boolean stepUntil(String screen, double seconds) {
        return stepUntil(() -> screen.equals(GameLib.nativeRunningScreen()), seconds);
    }

    // Steps frames until the condition holds; false after the given seconds of game time.
    private static boolean stepUntil(BooleanSupplier condition, double seconds) {
        for (int frame = 0; frame < seconds * FPS; ++frame) {
            if (condition.getAsBoolean()) {
                return true;
            }
            GameLib.nativeStep(1);
        }
        return condition.getAsBoolean();
    }

    private static void tap(float x, float y) {
        GameLib.nativeTouch(GameLib.TOUCH_DOWN, x, y);
        GameLib.nativeStep(1);
        GameLib.nativeTouch(GameLib.TOUCH_UP, x, y);
        GameLib.nativeStep(1);
    }

    // Runs a host callback on a thread of the host's own, as a phone's host does.
    private static void fromHostThread(String name, Runnable callback) throws InterruptedException {
        Thread thread = new Thread(callback, name);
        thread.start();
        thread.join();
    }

    private static boolean called(String method, String... args) {
        return HostLog.calls().stream().anyMatch(c -> c.method().equals(method) && c.args().equals(List.of(args)));
    }

    private static long countCalls(String method) {
        return HostLog.calls().stream().filter(c -> c.method().equals(method)).count();
    }

    private void runFullHost(Path data, Path pack) throws Exception {
        BrisolaneHost.configure(data);
        check(GameLib.nativeInit(BrisolaneHost.class, 768, 1024, data.toString(), pack.toString()),
              "the game starts");
        List<String> launch = HostLog.calls().stream().map(c -> c.method() + c.args()).toList();
        check(launch.equals(List.of("initRatingPrompt[]", "initAnalytics[]", "setUserProperty[Brisolane, ]",
                                    "hideMoreButton[]", "getCashPath[]", "getCashPath[]")),
              "launch calls the host in order: " + launch);
        check(HostLog.calls().stream().allMatch(c -> c.thread().equals("main")), "launch calls come on the game's thread");

        // The extraction runs in real time on the host's thread, which a busy machine may slow down
        // as much as it likes: once the splash asks for it, wait for it before counting game time.
        stepUntil(() -> countCalls("unzipResources") > 0, 5);
        BrisolaneHost.joinWorker();
        check(stepUntil("MainScreen", 20), "the extraction leads from the splash to the main menu");
        check(called("unzipResources", "<32 characters>"), "the splash asks for the extraction with the 32-character password");
        check(Files.isDirectory(data.resolve("cache/Resources")), "the resources are in the cache folder");
        check(called("setCurrentScreen", "MainScreen", "MainScreen"), "the main menu reports its screen");

        long hidden = countCalls("hideMoreButton");
        tap(550, 470);
        check(stepUntil("LevelScreen", 5), "play leads to the mode selection");
        check(countCalls("hideMoreButton") == hidden + 1, "play hides the more-games button");
        check(called("setCurrentScreen", "LevelScreen", "LevelScreen"), "the mode selection reports its screen");

        fromHostThread("host-gallery", () -> GameLib.nativeImageDownloaded(true));
        fromHostThread("host-view", () -> GameLib.getScaleRatio(0.9f));
        GameLib.nativeBackKey();
        GameLib.nativeStep(FPS);
        Path dump = data.resolve("state.json");
        check(GameLib.nativeDump(dump.toString()), "the state dump is written");
        String state = Files.readString(dump, StandardCharsets.UTF_8);
        check(state.contains("{\"title\":\"Image Downloaded...\",\"text\":\"Image has been downloaded to Gallery...\"}"),
              "the gallery callback from a host thread shows its alert");
        check(state.contains("\"scale_x\":1,\"scale_y\":0.9,"), "the view scale from a host thread shrinks the scene");
        check(state.contains("{\"method\":\"unzipResources\",\"args\":[\"<hidden>\"]}"), "the dump hides the password");
        GameLib.nativeShutdown();
    }

    private void runSparseHost(Path data, Path pack) throws Exception {
        check(GameLib.nativeInit(SparseHost.class, 768, 1024, data.toString(), pack.toString()),
              "the game starts on a host without a cache folder");
        GameLib.nativeStep(3 * FPS);
        check("testSplash".equals(GameLib.nativeRunningScreen()), "without extraction the splash waits");
        check(called("hideMoreButton"), "a method the host has is called");
        check(called("initAnalytics"), "a method that throws is called, and the game goes on");
        check(!called("showMoreButton", "0"), "a method with another signature is not called");

        fromHostThread("host-unzip", () -> GameLib.nativeUnzipCallBack(true));
        check(stepUntil("MainScreen", 5), "a success reported by the host moves on to the main menu");
        GameLib.nativeShutdown();
    }

    // A small pack of the harness's own: resources in a password zip made by the zip tool.
    private static Path makePack(Path pack) throws IOException, InterruptedException {
        Path source = pack.resolve("source");
        Files.createDirectories(source);
        Files.writeString(source.resolve("default_title.png"), "resource bytes");
        String password = randomPassword();
        Process zip = new ProcessBuilder("zip", "-q", "-r", "-P", password, pack.resolve("Resources.zip").toString(), ".")
                          .directory(source.toFile())
                          .inheritIO()
                          .start();
        if (zip.waitFor() != 0) {
            throw new IOException("zip failed");
        }
        Files.writeString(pack.resolve("pack.settings"), "archive_password=" + password + "\n");
        return pack;
    }

    private static String randomPassword() {
        String letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        SecureRandom random = new SecureRandom();
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < 32; ++i) {
            text.append(letters.charAt(random.nextInt(letters.length())));
        }
        return text.toString();
    }

    private static void deleteTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path path : paths.sorted(Comparator.reverseOrder()).toList()) {
                Files.deleteIfExists(path);
            }
        }
    }
}
