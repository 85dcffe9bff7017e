-- Change notifications for every public table of the supabase_realtime publication. Runs as the
-- tables' owner at each start, so tables added by later migrations are picked up.
-- One notification per statement and up to 80 rows, naming only the table, the operation and
-- each row's key and owning user (payloads must stay under 8000 bytes): subscribers re-read the
-- rows under their own claims, so row-level security decides what they see.

create schema if not exists tavrel_realtime;

-- Arguments: the key column, then either 'user_id' or the column that references the parent
-- row and the parent table (whose user_id owns the row).
create or replace function tavrel_realtime.notify_changes() returns trigger
language plpgsql security definer set search_path = '' as $$
declare
    owner_sql text;
begin
    if tg_argv[1] = 'user_id' then
        owner_sql := 'r.user_id::text';
    else
        owner_sql := format('(select p.user_id::text from public.%I p where p.id = r.%I)', tg_argv[2], tg_argv[1]);
    end if;
    execute format(
        'select pg_notify(''tavrel_changes'', json_build_object(''table'', %L, ''type'', %L, ''at'', now(), '
        '''rows'', json_agg(json_build_array(k, o)))::text) '
        'from (select r.%I::text as k, %s as o, (row_number() over () - 1) / 80 as chunk from changed r) x '
        'group by chunk',
        tg_table_name, tg_op, tg_argv[0], owner_sql);
    return null;
end
$$;

-- The published public tables and who owns their rows: a table with a user_id column through it;
-- a child table without one (owner_column null otherwise) through the column that references a
-- parent table with user_id (parent_table). Table versions (table_versions.sql) use it too.
create or replace function tavrel_realtime.owned_tables()
returns table (table_name text, key_column text, owner_column text, parent_table text)
language sql stable set search_path = '' as $$
    select c.relname::text,
           (select a.attname::text
            from pg_catalog.pg_index i
            join pg_catalog.pg_attribute a on a.attrelid = i.indrelid and a.attnum = i.indkey[0]
            where i.indrelid = c.oid and i.indisprimary),
           coalesce(u.attname::text, parent.column_name),
           parent.table_name
    from pg_catalog.pg_publication_tables p
    join pg_catalog.pg_namespace n on n.nspname = p.schemaname
    join pg_catalog.pg_class c on c.relname = p.tablename and c.relnamespace = n.oid
    left join pg_catalog.pg_attribute u on u.attrelid = c.oid and u.attname = 'user_id' and not u.attisdropped
    left join lateral (
        select a.attname::text as column_name, pc.relname::text as table_name
        from pg_catalog.pg_constraint k
        join pg_catalog.pg_attribute a on a.attrelid = k.conrelid and a.attnum = k.conkey[1]
        join pg_catalog.pg_class pc on pc.oid = k.confrelid
        where k.conrelid = c.oid and k.contype = 'f'
          and exists (select 1 from pg_catalog.pg_attribute pu
                      where pu.attrelid = k.confrelid and pu.attname = 'user_id')
        limit 1) parent on u.attname is null
    where p.pubname = 'supabase_realtime' and p.schemaname = 'public'
$$;

do $$
declare
    t record;
    args text;
    op text;
begin
    for t in select * from tavrel_realtime.owned_tables() loop
        args := case
            when t.owner_column is null then null
            when t.parent_table is null then format('%L, %L', t.key_column, 'user_id')
            else format('%L, %L, %L', t.key_column, t.owner_column, t.parent_table)
        end;
        foreach op in array array['insert', 'update', 'delete'] loop
            execute format('drop trigger if exists %I on public.%I', 'tavrel_notify_' || op, t.table_name);
            if args is not null then
                execute format('create trigger %I after %s on public.%I referencing %s table as changed '
                               'for each statement execute function tavrel_realtime.notify_changes(%s)',
                               'tavrel_notify_' || op, op, t.table_name,
                               case when op = 'delete' then 'old' else 'new' end, args);
            end if;
        end loop;
    end loop;
end
$$;
