-- Every spin in a running round adds to its player's entry. With the score indexed, each of
-- those updates wrote a new entry into both indexes of the table, into leaf pages shared with
-- the other players of the round: on PostgreSQL two players' spins then conflicted under
-- SERIALIZABLE (one read the page the other wrote), and on SQLite every spin wrote one more
-- page. Without it an update touches the player's own row only (a heap-only update on
-- PostgreSQL), and the ranks are sorted from the round's entries when they are read or settled.
DROP INDEX tournament_entries_by_score;
