/*
 * Hands out one shared connection, entering it first whenever it is not entered.
 */
#include "tournament/OpeningConnection.h"

ScreenConnection& OpeningConnection::get() {
    static ScreenConnection connection(&connection);
    if (!connection.isEntered()) {
        connection.enter();
    }
    return connection;
}
