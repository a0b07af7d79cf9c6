package org.brisolane;

/**
 * A host that offers almost nothing: no cache folder, no extraction, no
 * gallery, no analytics. The game must carry on when a method is missing.
 */
public final class SparseHost {
    private SparseHost() {}

    public static void hideMoreButton() {
        HostLog.record("hideMoreButton");
    }

    /** Declared with the wrong signature: the game's lookup for "(I)V" must not find it. */
    public static void showMoreButton(String which) {
        HostLog.record("showMoreButton", which);
    }

    /** Throws: the game must clear the exception and go on. */
    public static void initAnalytics() {
        HostLog.record("initAnalytics");
        throw new IllegalStateException("analytics are not available on this host");
    }
}
