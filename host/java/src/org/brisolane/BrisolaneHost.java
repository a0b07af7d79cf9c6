package org.brisolane;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;

/**
 * The Java host, as a phone's activity would be: static methods with the names
 * and signatures the game calls through JNI. The extraction and the gallery
 * copy run on threads of their own, which then call the game back.
 */
public final class BrisolaneHost {
    private BrisolaneHost() {}

    private static volatile Path cacheDir;
    private static volatile Path packDir;
    private static volatile Path writableDir;
    private static volatile Path galleryDir;
    private static volatile Thread lastWorker;

    /** Where the host keeps its files; set before the game starts. */
    public static void configure(Path data, Path pack) {
        cacheDir = data.resolve("cache");
        writableDir = data.resolve("writable");
        galleryDir = data.resolve("Pictures").resolve("Brisolane");
        packDir = pack;
    }

    /** Waits for the last extraction or gallery copy to finish. */
    public static void joinWorker() throws InterruptedException {
        Thread worker = lastWorker;
        if (worker != null) {
            worker.join();
        }
    }

    public static String getCashPath() {
        HostLog.record("getCashPath");
        return cacheDir.toString();
    }

    public static void unzipResources(String password) {
        // The password is kept out of the record; only its length shows.
        HostLog.record("unzipResources", "<" + password.length() + " characters>");
        startWorker("host-unzip", () -> {
            String error = GameLib.nativeExtract(packDir.resolve("Resources.zip").toString(), cacheDir.toString(),
                                                 password);
            if (error != null) {
                System.err.println("host: extraction failed: " + error);
            }
            GameLib.nativeUnzipCallBack(error == null);
        });
    }

    public static void hideMoreButton() {
        HostLog.record("hideMoreButton");
    }

    public static void showMoreButton(int which) {
        HostLog.record("showMoreButton", which);
    }

    public static void saveImageToLibrary() {
        HostLog.record("saveImageToLibrary");
        startWorker("host-gallery", () -> GameLib.nativeImageDownloaded(copyToGallery()));
    }

    public static void OpenShareActivityWithScore(long score) {
        HostLog.record("OpenShareActivityWithScore", score);
    }

    public static void initAnalytics() {
        HostLog.record("initAnalytics");
    }

    public static void setUserProperty(String name, String value) {
        HostLog.record("setUserProperty", name, value);
    }

    public static void setCurrentScreen(String name, String screenClass) {
        HostLog.record("setCurrentScreen", name, screenClass);
    }

    public static void initRatingPrompt() {
        HostLog.record("initRatingPrompt");
    }

    public static void showRatingPrompt(boolean forced) {
        HostLog.record("showRatingPrompt", forced);
    }

    private static void startWorker(String name, Runnable job) {
        Thread worker = new Thread(job, name);
        lastWorker = worker;
        worker.start();
    }

    // Copies the game's snapshot into the gallery as the next numbered picture.
    private static boolean copyToGallery() {
        try {
            Path picture = writableDir.resolve("my_image.jpg");
            Files.createDirectories(galleryDir);
            for (int number = 1; number < 100000; ++number) {
                Path target = galleryDir.resolve(String.format("Brisolane-%04d.jpg", number));
                if (!Files.exists(target)) {
                    Files.copy(picture, target, StandardCopyOption.COPY_ATTRIBUTES);
                    return true;
                }
            }
        } catch (IOException e) {
            System.err.println("host: gallery copy failed: " + e.getMessage());
        }
        return false;
    }
}
