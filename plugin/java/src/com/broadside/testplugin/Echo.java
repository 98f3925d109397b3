package com.broadside.testplugin;

/** A static method with next to no work of its own, to measure what a bridge call costs. */
public final class Echo {
    private Echo() {}

    public static int length(String text, int extra) {
        return text.length() + extra;
    }
}
