-- Tournament rounds on a schedule, and the refresh times of the leaderboards.

-- Scheduled rounds are numbered by their slot of the theme's timetable (one row per slot,
-- however many servers ask for it at once); rounds an operator starts have no slot. A round's
-- pool is its seed plus a share of the bets placed in it; the final pool is written to
-- prize_pool when the round is settled.
ALTER TABLE tournament_rounds ADD COLUMN slot BIGINT;
ALTER TABLE tournament_rounds ADD COLUMN seed_pool BIGINT NOT NULL DEFAULT 0;
CREATE UNIQUE INDEX tournament_rounds_by_slot ON tournament_rounds (gid, slot);
CREATE INDEX tournament_rounds_unsettled ON tournament_rounds (settled_at, ends_at);

-- What the player bet in the round, the pool's share of which is paid out.
ALTER TABLE tournament_entries ADD COLUMN bets BIGINT NOT NULL DEFAULT 0;

-- When each leaderboard was last computed, also when it came out empty.
CREATE TABLE leaderboard_refreshes (
    category INTEGER PRIMARY KEY CHECK (category BETWEEN 0 AND 3),
    refreshed_at BIGINT NOT NULL
);
