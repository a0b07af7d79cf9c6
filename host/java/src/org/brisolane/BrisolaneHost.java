package org.brisolane;

import java.io.IOException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;

/**
 * The Java host, as a phone's activity would be: static methods with the names
 * and signatures the game calls through JNI. The extraction and the gallery
 * copy run on threads of their own, which then call the game back, as does the
 * end of a share.
 */
public final class BrisolaneHost {
    private BrisolaneHost() {}

    private static volatile Path cacheDir;
    private static volatile Path writableDir;
    private static volatile Path galleryDir;
    private static volatile Thread lastWorker;

    /** Where the host keeps its files; set before the game starts. */
    public static void configure(Path data) {
        cacheDir = data.resolve("cache");
        writableDir = data.resolve("writable");
        galleryDir = data.resolve("Pictures").resolve("Brisolane");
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
            // The archive of the art set the game took for its surface.
            Path archive = Path.of(GameLib.nativeArtPack()).resolve("Resources.zip");
            String error = GameLib.nativeExtract(archive.toString(), cacheDir.toString(), password);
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
        // Read now, while the snapshot is this save's: the next save may take its place at once.
        byte[] picture = readSnapshot();
        startWorker("host-gallery", () -> GameLib.nativeImageDownloaded(picture != null && copyToGallery(picture)));
    }

    public static void OpenShareActivityWithScore(long score) {
        HostLog.record("OpenShareActivityWithScore", score);
        // No share sheet here: the share is over at once.
        new Thread(GameLib::nativeShareFinished, "host-share").start();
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

    private static byte[] readSnapshot() {
        try {
            return Files.readAllBytes(writableDir.resolve("my_image.jpg"));
        } catch (IOException e) {
            System.err.println("host: cannot read the snapshot: " + e.getMessage());
            return null;
        }
    }

    // Puts a picture into the gallery as the next numbered file; a number taken meanwhile is skipped,
    // never overwritten.
    private static boolean copyToGallery(byte[] picture) {
        try {
            Files.createDirectories(galleryDir);
            for (int number = 1; number < 100000; ++number) {
                Path target = galleryDir.resolve(String.format("Brisolane-%04d.jpg", number));
                try {
                    Files.write(target, picture, StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE);
                    return true;
                } catch (FileAlreadyExistsException taken) {
                    // the next number
                }
            }
        } catch (IOException e) {
            System.err.println("host: gallery copy failed: " + e.getMessage());
        }
        return false;
    }
}
