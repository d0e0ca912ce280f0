-- Spins are written far more often than they are looked up: the player index cost every spin
-- an index entry and a page written at its commit, some 10 % of the spin's time. A player's
-- spins are still found through the player's ledger rows, whose reference names the spin.
DROP INDEX spins_by_player;
