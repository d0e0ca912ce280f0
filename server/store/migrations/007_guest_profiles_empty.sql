-- Guests have no profile of their own: other players see them by the guest name and a drawn
-- portrait. Nicknames and pictures that guests sent before are dropped.
UPDATE players SET nickname = '', picture_url = '' WHERE passport_type = 0;
