-- Decree numbers: the last number handed out in each Solar Hijri year. The
-- number generator raises it and reads it back in one transaction (the row
-- stays locked until the commit), so two workstations numbering decrees at
-- the same moment never get the same one.
CREATE TABLE HokmNumbers (
    HokmYear INTEGER NOT NULL PRIMARY KEY,
    LastNo INTEGER NOT NULL DEFAULT 0
);
