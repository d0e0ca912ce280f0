-- A development switch: the symbols of a player's next spins in a theme, queued by tests, the
-- headless tour or `slots-server admin force-spin`, and played in order only by a server
-- started with forced spins allowed (on loopback). A forced spin is marked in its record.
CREATE TABLE forced_spins (
    id {{identity}},
    player_id BIGINT NOT NULL REFERENCES players (id),
    gid INTEGER NOT NULL,
    -- The 15 symbols as sent in "result", comma-separated, row by row from the top.
    symbols TEXT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE INDEX forced_spins_by_player ON forced_spins (player_id, gid, id);

ALTER TABLE spins ADD COLUMN forced INTEGER NOT NULL DEFAULT 0 CHECK (forced IN (0, 1));
