package org.brisolane;

/**
 * The game library's native methods: a few entry points that drive the game
 * headless, the extraction service the host runs on its own thread, and the
 * host's callbacks into the game (safe from any thread).
 */
public final class GameLib {
    private GameLib() {}

    /** Touch phases of nativeTouch. */
    public static final int TOUCH_DOWN = 0, TOUCH_MOVE = 1, TOUCH_UP = 2;

    /** Starts the game headless; host is the class whose static methods serve the game's requests. */
    public static native boolean nativeInit(Class<?> host, int width, int height, String dataDir, String packDir);

    /** The folder of the art set chosen for the surface: the pack given to nativeInit, or its 2x set. */
    public static native String nativeArtPack();

    /** Runs frames of 1/60 s each. */
    public static native void nativeStep(int frames);

    /** One touch event at a point of the 768 x 1024 design space. */
    public static native void nativeTouch(int phase, float x, float y);

    /** The back key, pressed and released. */
    public static native void nativeBackKey();

    /** Class name of the running screen. */
    public static native String nativeRunningScreen();

    /** Writes the state dump as JSON; false when it cannot be written. */
    public static native boolean nativeDump(String path);

    /** Extracts the archive into cacheDir/Resources; null on success, else why it failed. */
    public static native String nativeExtract(String archive, String cacheDir, String password);

    /** Ends the game. */
    public static native void nativeShutdown();

    // The host's answers.
    public static native void nativeUnzipCallBack(boolean ok);

    public static native void nativeImageDownloaded(boolean ok);

    /** The share the game asked for is over, whatever its outcome. */
    public static native void nativeShareFinished();

    public static native void getScaleRatio(float ratio);
}
