package com.broadside.bridge;

/** The way back from Java to the game: the engine registers {@link #send} when it starts the VM. */
public final class NativeMessages {
    private NativeMessages() {}

    /**
     * Queues a plugin message for the scene object named {@code object}: its handler {@code method}
     * is called on the game's main thread with {@code argument}. Any thread may send.
     */
    public static native void send(String object, String method, String argument);
}
